// SPDX-License-Identifier: GPL-2.0-or-later
// heliovex_worldgen: run by the build to make what the program shows.
//
//   heliovex_worldgen worlds --maps DIR --out DIR [--depfile FILE]
//     writes Heliovex.wld, Heliovexsmall.wld and Bitmaps/ into the runtime
//     folder, from the package maps under DIR (normally /usr/share);
//   heliovex_worldgen pictures --maps DIR --world FILE --out DIR
//                              [--depfile FILE]
//     writes the window's pictures; the engine draws the body portraits
//     and the turning Sun from the detailed world FILE.
//
// The output is the same, byte for byte, on every run with the same maps.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "world/bitmap_folder.h"
#include "world/map_sources.h"
#include "world/maps.h"
#include "world/pictures.h"
#include "world/world_file.h"

namespace {

struct Options {
  std::string command;
  std::map<std::string, std::string> values;  // by option name, "--maps"

  const std::string& required(const std::string& name) const {
    auto value = values.find(name);
    if (value == values.end())
      throw std::invalid_argument(name + " is missing");
    return value->second;
  }
};

Options parse(int argc, char** argv) {
  if (argc < 2) throw std::invalid_argument("no command given");
  Options options{argv[1], {}};
  for (int i = 2; i < argc; i += 2) {
    const std::string name = argv[i];
    if (!name.starts_with("--") || i + 1 >= argc) {
      throw std::invalid_argument("expected --name value, got " + name);
    }
    options.values[name] = argv[i + 1];
  }
  return options;
}

// A make-style list of what `target` was made from, for the build to know
// when to make it again.
void writeDepfile(const std::string& path, const std::string& target,
                  const std::set<std::string>& inputs) {
  auto escaped = [](const std::string& file) {
    std::string out;
    for (char c : file) {
      if (c == ' ') out += '\\';
      out += c;
    }
    return out;
  };
  std::string text = escaped(target) + ":";
  for (const std::string& input : inputs) text += " \\\n  " + escaped(input);
  text += "\n";
  world::writeFile(path, QByteArray(text.data(), qsizetype(text.size())));
}

// Writes the depfile when the build asks for one (--depfile).
void noteInputs(const Options& options, const std::string& target,
                const world::MapSources& sources) {
  if (auto depfile = options.values.find("--depfile");
      depfile != options.values.end()) {
    writeDepfile(depfile->second, target, sources.filesRead());
  }
}

// What the licences of the package maps ask: their origin, named beside
// the converted maps.
std::string creditsText(const world::MapSources& sources) {
  std::string text =
      "The maps of this folder were converted from these files of Debian\n"
      "packages, credited as their licences ask; the maps not listed were\n"
      "drawn by Heliovex's world generator.\n\n";
  for (const auto& [file, credit] : sources.creditsUsed()) {
    text += file + ":\n  " + credit + "\n";
  }
  return text;
}

void makeWorlds(const Options& options) {
  const std::string out = options.required("--out");
  world::MapSources sources(options.required("--maps"));
  world::MapMaker maps(sources);
  world::BitmapFolder bitmaps(out + "/Bitmaps");
  for (const world::WorldForm& form :
       {world::kDetailedWorld, world::kSmallWorld}) {
    world::writeWorld(form, maps, bitmaps, out);
  }
  bitmaps.putText(world::kCreditsFile, creditsText(sources));
  bitmaps.removeOthers();
  noteInputs(options, out + "/" + world::kDetailedWorld.file, sources);
}

void makePictures(const Options& options) {
  const std::string out = options.required("--out");
  if (!QDir().mkpath(QString::fromStdString(out))) {
    throw std::runtime_error("cannot make the folder " + out);
  }
  world::MapSources sources(options.required("--maps"));
  world::MapMaker maps(sources);
  world::writePictures(maps, out, options.required("--world"));
  noteInputs(options, out + "/sun.gif", sources);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // finds the JPEG plug-in
  try {
    const Options options = parse(argc, argv);
    if (options.command == "worlds") {
      makeWorlds(options);
    } else if (options.command == "pictures") {
      makePictures(options);
    } else {
      throw std::invalid_argument("unknown command " + options.command);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heliovex_worldgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
