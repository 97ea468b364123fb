// SPDX-License-Identifier: GPL-2.0-or-later
// Loading worlds: what a good world gives the program, and how every kind of
// bad file is refused with one line in error.log.
#include "engine/gl/world_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/gl/gl_backend.h"
#include "tests/gl/test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::gl::GlBackend;
using nlohmann::json;
using test::Body;
using test::TempFolder;
using test::TestWorld;

// Nodes come out as 0 tellus, 1 TellusCloud, 2 NewLight1, 3 NewLight2 and 4 camera, with meshes 0
// and 1 for the bodies; edits address them by these numbers. The bodies keep only a pointer into
// `texture`, so write() has to be chained onto the call, in the same expression, while the
// argument still lives.
TestWorld smallWorld(const std::string& texture = "") {
  TestWorld world;
  world.body({.name = "tellus", .radius = 2, .texture = texture.c_str()})
      .body({.name = "TellusCloud", .radius = 2.1, .blend = true})
      .light("NewLight1", {100, 0, 0})
      .light("NewLight2", {100, 0, 0})
      .camera("camera", {0, -10, 0});
  return world;
}

// Encodes three bytes as four digits of 6 bits, padding a short last group with '='. "M" (77)
// gives 77 << 16, whose first two digits are 19 and 16, so the result is "TQ==".
std::string base64(const std::string& bytes) {
  static const char* digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto byte = [&](size_t i) -> uint32_t {
    // Past the end a byte counts as 0. The cast keeps bytes from 128 up from being sign-extended
    // into the other bits of the group.
    return i < bytes.size() ? uint8_t(bytes[i]) : 0;
  };
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    const size_t chunk = std::min<size_t>(3, bytes.size() - i);
    for (size_t k = 0; k < 4; ++k) {
      // A chunk of n bytes fills n + 1 digits: one byte gives two digits and "==", two bytes three
      // digits and "=".
      out += k <= chunk ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

// Members are built in this order, so the working directory is already the temporary folder when
// the engine is made, and the engine is destroyed before the folder is removed.
class WorldLoaderTest : public ::testing::Test {
 protected:
  // Returns the engine's own result, 0 for success. The names are relative and resolve in the
  // temporary folder.
  int32_t load(const std::string& file = "world.wld") {
    return engine.loadWorld(file.c_str(), "", "Bitmaps", 0);
  }
  std::string errorLog() const { return test::readText("error.log"); }

  TempFolder folder;
  GlBackend engine;
};

TEST_F(WorldLoaderTest, GivesHandlesByNameInAnyCase) {
  test::writePng(folder.bitmaps() / "earth.png", 4, 2, {0, 0, 1});
  smallWorld("earth.png").write(folder.path());
  ASSERT_EQ(load(), 0) << errorLog();
  EXPECT_EQ(engine.isEngineEmpty(), 0);

  // The world says "tellus" and "TellusCloud". A handle of 0 means nothing was found, so a real
  // one must differ from 0 and the two bodies' handles from each other.
  const int32_t tellus = engine.objectGetObjectUsingName("TELLUS");
  const int32_t cloud = engine.objectGetObjectUsingName("tEllUsClOuD");
  EXPECT_NE(tellus, 0);
  EXPECT_NE(cloud, 0);
  EXPECT_NE(tellus, cloud);
  EXPECT_EQ(engine.objectGetObjectUsingName("tellus"), tellus);
  EXPECT_NE(engine.lightGetUsingName("newlight2"), 0);
  EXPECT_NE(engine.lightGetUsingName("NewLight1"),
            engine.lightGetUsingName("NewLight2"));
  EXPECT_NE(engine.cameraGetUsingName("Camera"), 0);
  // "camera2" and "NewLight3" begin like names the world does hold, so a lookup that compared only
  // the beginning would fail here.
  for (const char* unknown : {"mars", "", "NewLight3", "camera2"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(engine.objectGetObjectUsingName(unknown), 0);
    EXPECT_EQ(engine.cameraGetUsingName(unknown), 0);
  }
  EXPECT_EQ(engine.objectGetObjectUsingName(nullptr), 0);
  // Lights and cameras are not objects.
  EXPECT_EQ(engine.objectGetObjectUsingName("NewLight1"), 0);
  EXPECT_EQ(engine.objectGetObjectUsingName("camera"), 0);
  // Neither the successful load nor the failed lookups above may write to the log.
  EXPECT_FALSE(fs::exists("error.log"));

  double x = 0, y = 0, z = 0;
  engine.cameraGetLocation(engine.cameraGetUsingName("camera"), &x, &y, &z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -10);
  EXPECT_EQ(z, 0);
}

// A world loaded ahead is the one the load of its file takes; a failure
// ahead is reported only by the load that asks for that file.
TEST_F(WorldLoaderTest, AWorldLoadedAheadIsTakenByTheLoadOfThatFileOnly) {
  smallWorld().write(folder.path());
  engine.preloadWorld("world.wld", "Bitmaps");
  ASSERT_EQ(load(), 0) << errorLog();
  EXPECT_NE(engine.objectGetObjectUsingName("TellusCloud"), 0);

  // The good file is asked for while a failed one is held ahead: the load must succeed, and the
  // failure of missing.wld must leave no trace.
  engine.preloadWorld("missing.wld", "Bitmaps");
  ASSERT_EQ(load(), 0);  // another world: the one loaded ahead goes
  EXPECT_FALSE(fs::exists("error.log"));
  // Now the file asked for is the one that failed ahead, so its failure comes out, and the engine
  // drops the world it held.
  engine.preloadWorld("missing.wld", "Bitmaps");
  EXPECT_NE(load("missing.wld"), 0);
  EXPECT_EQ(engine.isEngineEmpty(), 1);
  EXPECT_NE(errorLog().find("missing.wld"), std::string::npos) << errorLog();
}

// write() has closed world.bin by the time the edit runs, so the edit can read it back and embed
// it. Removing the file before the load shows that the bytes come from the data URI.
TEST_F(WorldLoaderTest, ReadsABufferEmbeddedInTheFile) {
  smallWorld().write(folder.path(), "world.wld", [](json& gltf) {
    gltf["buffers"][0]["uri"] = "data:application/octet-stream;base64," +
                                base64(test::readText("world.bin"));
  });
  fs::remove(folder.path() / "world.bin");
  ASSERT_EQ(load(), 0) << errorLog();
  EXPECT_NE(engine.objectGetObjectUsingName("tellus"), 0);
}

// Meshes that name the same accessors (a world's unit spheres, sized by
// their nodes) keep one copy of the vertices and triangles between them.
TEST_F(WorldLoaderTest, PrimitivesNamingTheSameAccessorsShareTheirVertices) {
  // Both worlds share one world.bin: the second write replaces it with the same bytes.
  smallWorld().write(folder.path(), "shared.wld");
  smallWorld().write(folder.path(), "apart.wld", [](json& gltf) {
    // Mesh 1 is TellusCloud. It gets accessors of its own that describe the same bytes as before,
    // so the two worlds differ only in which accessor numbers their meshes name.
    json& cloud = gltf["meshes"][1]["primitives"][0];
    const auto ownCopy = [&](json& accessor) {
      gltf["accessors"].push_back(gltf["accessors"][accessor.get<size_t>()]);
      // The reference points into the mesh, so this swaps the old accessor number there for that
      // of the copy just added.
      accessor = gltf["accessors"].size() - 1;
    };
    for (auto& [name, accessor] : cloud["attributes"].items()) {
      ownCopy(accessor);
    }
    ownCopy(cloud["indices"]);
  });
  engine::gl::World apart, shared;
  ASSERT_FALSE(engine::gl::loadWorldFile("apart.wld", "Bitmaps", apart));
  ASSERT_FALSE(engine::gl::loadWorldFile("shared.wld", "Bitmaps", shared));
  // Two spheres are drawn in either world: `apart` holds the data twice, `shared` once.
  EXPECT_EQ(shared.vertices.size() * 2, apart.vertices.size());
  EXPECT_EQ(shared.indices.size() * 2, apart.indices.size());
  ASSERT_EQ(shared.primitives.size(), 2u);
  const engine::gl::Primitive& tellus = shared.primitives[0];
  const engine::gl::Primitive& cloud = shared.primitives[1];
  EXPECT_EQ(cloud.baseVertex, tellus.baseVertex);
  // Sharing has to reach the detail levels too: at each level both primitives use the same range
  // of indices.
  for (int level = 0; level < engine::gl::kDetailLevels; ++level) {
    EXPECT_EQ(cloud.levels[level].first, tellus.levels[level].first);
    EXPECT_EQ(cloud.levels[level].count, tellus.levels[level].count);
  }
  // Only the geometry is shared; the bodies keep their own materials.
  EXPECT_NE(cloud.material, tellus.material);
}

// Points are kept, each with its COLOR_0 as its light (white without one);
// lines are left out.
TEST_F(WorldLoaderTest, KeepsPointsWithTheirLightAndLeavesOutLines) {
  // The first mesh gains three primitives after its sphere: points that take the sphere's normals
  // as colours, points without colours, and lines. None has indices, so the loader's own index
  // list is what the check below goes through.
  smallWorld().write(folder.path(), "world.wld", [](json& gltf) {
    json& primitives = gltf["meshes"][0]["primitives"];
    const json& sphere = primitives[0]["attributes"];
    primitives.push_back(
        {{"attributes",
          {{"POSITION", sphere["POSITION"]}, {"COLOR_0", sphere["NORMAL"]}}},
         {"mode", 0}});
    primitives.push_back(
        {{"attributes", {{"POSITION", sphere["POSITION"]}}}, {"mode", 0}});
    primitives.push_back(
        {{"attributes", {{"POSITION", sphere["POSITION"]}}}, {"mode", 1}});
  });
  engine::gl::World world;
  ASSERT_FALSE(engine::gl::loadWorldFile("world.wld", "Bitmaps", world));
  ASSERT_EQ(world.meshes[0].primitiveCount, 3u);  // the lines are left out
  const engine::gl::Primitive& sphere = world.primitives[0];
  const engine::gl::Primitive& coloured = world.primitives[1];
  const engine::gl::Primitive& white = world.primitives[2];
  EXPECT_FALSE(sphere.points);
  ASSERT_TRUE(coloured.points && white.points);
  // The i-th vertex of a primitive's finest level. Its indices count from baseVertex, so that has
  // to be added before looking into the world's one vertex array.
  const auto vertex = [&](const engine::gl::Primitive& p, uint32_t i) {
    return world
        .vertices[size_t(p.baseVertex) + world.indices[p.levels[0].first + i]];
  };
  const uint32_t count = coloured.levels[0].count;
  EXPECT_EQ(white.levels[0].count, count);
  // A sample of one vertex in seven is enough to show that colours stay with their own points. The
  // light of a point is kept in its vertex's normal.
  for (uint32_t i = 0; i < count; i += 7) {
    const engine::gl::Vertex point = vertex(coloured, i);
    // The unit sphere's normal is where its vertex lies.
    EXPECT_NEAR(glm::distance(point.normal, point.position), 0, 1e-5);
    EXPECT_EQ(vertex(white, i).normal, glm::vec3(1.0f));
  }
  // Points aren't thinned out with distance: the coarser levels hold as many as level 0.
  for (int level = 1; level < engine::gl::kDetailLevels; ++level) {
    EXPECT_EQ(coloured.levels[level].count, count);
  }
}

TEST_F(WorldLoaderTest, AFailedLoadLeavesTheEngineEmpty) {
  smallWorld().write(folder.path());
  ASSERT_EQ(load(), 0);
  ASSERT_NE(engine.objectGetObjectUsingName("tellus"), 0);

  // other.wld was never written. The load fails, and the world loaded before it must be gone
  // rather than left in use.
  EXPECT_NE(load("other.wld"), 0);
  EXPECT_NE(engine.isEngineEmpty(), 0);
  EXPECT_EQ(engine.objectGetObjectUsingName("tellus"), 0);
  EXPECT_EQ(engine.cameraGetUsingName("camera"), 0);
  EXPECT_EQ(engine.render(1, 1), 1);  // nothing to draw is no failure

  // The log is appended to, one line a failure in the order of the loads, so the line for
  // other.wld is still there.
  EXPECT_NE(load("third.wld"), 0);
  EXPECT_EQ(errorLog(),
            "other.wld: file: cannot be opened\n"
            "third.wld: file: cannot be opened\n");
}

// Three images name one picture, a fourth another: two pictures, each
// decoded once at the load, and every texture finds its own.
TEST_F(WorldLoaderTest, APictureNamedManyTimesIsHeldAndDecodedOnce) {
  test::writePng(folder.bitmaps() / "earth.png", 4, 2, {0, 0, 1});
  test::writePng(folder.bitmaps() / "mars.png", 2, 2, {1, 0, 0});
  // The body's own texture is image 0 and the edit adds images 1 to 3. "%65" is an escaped "e", so
  // "%65arth.png" names the same file as "earth.png" and must be matched after unescaping, not as
  // text.
  smallWorld("earth.png").write(folder.path(), "world.wld", [](json& gltf) {
    for (const char* uri : {"earth.png", "%65arth.png", "mars.png"}) {
      gltf["images"].push_back({{"uri", uri}});
      gltf["textures"].push_back({{"source", gltf["images"].size() - 1}});
    }
  });
  engine::gl::World world;
  ASSERT_FALSE(engine::gl::loadWorldFile("world.wld", "Bitmaps", world));
  ASSERT_EQ(world.images.size(), 2u);
  ASSERT_EQ(world.textures.size(), 4u);
  // Textures 0 to 2 name earth.png in one spelling or another and must all lead to picture 0;
  // texture 3 is mars.png.
  for (size_t t = 0; t < 3; ++t) EXPECT_EQ(world.textures[t].image, 0);
  EXPECT_EQ(world.textures[3].image, 1);
  const engine::gl::Image& earth = world.images[0];
  ASSERT_NE(earth.pixels, nullptr) << "decoded at the load";
  // The first call hands over the pixels decoded at the load and leaves the image without them;
  // the next call has to go back to the file.
  const engine::gl::Pixels pixels = engine::gl::takePixels(earth);
  EXPECT_EQ(earth.pixels, nullptr) << "handed over, not kept";
  EXPECT_TRUE(earth.encoded.empty()) << "the file is read again, not kept";
  ASSERT_NE(pixels, nullptr);
  // Byte 2 is the blue channel of the first texel, whose four bytes are 0, 0, 255, 255.
  EXPECT_EQ(pixels.get()[2], 255);  // blue
  EXPECT_NE(engine::gl::takePixels(earth), nullptr) << "decoded again";
  // A file that no longer holds the picture it held is not taken for it.
  test::writePng(folder.bitmaps() / "earth.png", 2, 2, {0, 0, 1});
  // The file is still a valid PNG, but 2 x 2 where the load saw 4 x 2. Handing it over would give
  // the caller a block of another size than the image says.
  EXPECT_EQ(engine::gl::takePixels(earth), nullptr);
  fs::remove(folder.bitmaps() / "earth.png");
  EXPECT_EQ(engine::gl::takePixels(earth), nullptr);
}

// What a picture's file holds decides how its pixels are kept: greys in one
// byte, a white layer as its alpha alone, anything else in colour; the
// mipmaps follow level 0 in the same block.
TEST_F(WorldLoaderTest, APictureIsKeptAsWhatItsFileHolds) {
  using engine::gl::PixelKind;
  // White with alpha is recognised by its values, even in a four-channel file, while an opaque
  // grey stored in four channels stays in colour. Grey with alpha in two channels is widened to
  // four: {90, 70} becomes {90, 90, 90, 70}.
  const struct {
    const char* name;
    int channels;
    std::vector<uint8_t> texel;  // the file's, repeated over 4 x 2
    PixelKind kind;
    std::vector<uint8_t> kept;  // level 0's first texel
  } cases[] = {
      {"greyscale", 1, {90}, PixelKind::kGrey, {90}},
      {"white with alpha", 4, {255, 255, 255, 70}, PixelKind::kAlpha, {70}},
      {"white with alpha in two channels",
       2,
       {255, 70},
       PixelKind::kAlpha,
       {70}},
      {"grey with alpha", 2, {90, 70}, PixelKind::kColour, {90, 90, 90, 70}},
      {"grey in colour",
       4,
       {90, 90, 90, 255},
       PixelKind::kColour,
       {90, 90, 90, 255}},
      {"colour", 4, {10, 20, 30, 255}, PixelKind::kColour, {10, 20, 30, 255}},
  };
  // Each round writes over map.png and world.wld, and loads into a new World so that nothing
  // carries over.
  for (const auto& c : cases) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8; ++i) {
      pixels.insert(pixels.end(), c.texel.begin(), c.texel.end());
    }
    test::writePngPixels(folder.bitmaps() / "map.png", 4, 2, pixels,
                         c.channels);
    smallWorld("map.png").write(folder.path());
    engine::gl::World world;
    ASSERT_FALSE(engine::gl::loadWorldFile("world.wld", "Bitmaps", world));
    const engine::gl::Image& map = world.images[0];
    EXPECT_EQ(map.kind, c.kind) << c.name;
    const engine::gl::Pixels kept = engine::gl::takePixels(map);
    ASSERT_NE(kept, nullptr);
    // Level 0 (4 x 2), level 1 (2 x 1), level 2 (1 x 1): all of one texel.
    const size_t bytes = c.kept.size();
    // With all texels alike, averaging for the mipmaps can't change a value, so the whole block of
    // 8 + 2 + 1 = 11 texels must repeat the kept one. In colour that is 44 bytes, in grey or alpha
    // 11; a wrong texel size or a gap between levels would show.
    for (size_t texel = 0; texel < 8 + 2 + 1; ++texel) {
      EXPECT_EQ(std::vector<uint8_t>(kept.get() + texel * bytes,
                                     kept.get() + (texel + 1) * bytes),
                c.kept)
          << c.name << ", texel " << texel;
    }
  }
}

// The program names what it looks up; a world without one of them fails.
TEST_F(WorldLoaderTest, AWorldWithoutANameTheProgramLooksUpFails) {
  smallWorld().write(folder.path());
  // The names are listed as objects, lights and cameras. An empty line stands for a load that
  // succeeds; the last case asks for a name the world has, but as an object and not as a camera.
  const struct {
    engine::gl::RequiredNames names;
    const char* line;
  } cases[] = {
      {{{"TELLUS", "tellusCloud"}, {"NewLight2"}, {"camera"}}, ""},
      {{{"tellus", "jupiter"}, {}, {}},
       "world.wld: world: holds no object named \"jupiter\"\n"},
      {{{}, {"NewLight1", "NewLight5"}, {}},
       "world.wld: world: holds no light named \"NewLight5\"\n"},
      {{{}, {}, {"tellus"}},
       "world.wld: world: holds no camera named \"tellus\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The log grows from load to load, so the last round's line has to go first. Removing a log
    // that isn't there is no error.
    fs::remove("error.log");
    // The names apply to the loads that follow and replace those of the round before: "jupiter"
    // must not turn up in the next case's line.
    engine.requireNames(c.names);
    // The load succeeds exactly when no line is expected, and the engine holds a world in just
    // those cases.
    EXPECT_EQ(load() == 0, *c.line == 0);
    EXPECT_EQ(engine.isEngineEmpty() == 0, *c.line == 0);
    EXPECT_EQ(errorLog(), c.line);
  }
}

// One row of a table: `make` fills a new folder that is also the working directory, and `line` is
// what the load must report. caseName turns `title` into the test's name, so titles within a table
// must differ in their letters and digits.
struct BadWorld {
  const char* title;
  std::function<void(const TempFolder&)> make;
  // The whole line, or its start when it ends in "...".
  std::string line;
};

// The file is closed when the statement ends, so a caller can resize it straight away.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// Starts from a world that loads, so the edit is the only thing wrong with it.
void editedWorld(const TempFolder& folder, const TestWorld::Edit& edit) {
  smallWorld().write(folder.path(), "world.wld", edit);
}

const BadWorld kBadWorlds[] = {
    {"missing file", [](const TempFolder&) {},
     "world.wld: file: cannot be opened"},
    {"not JSON",
     [](const TempFolder& f) { writeText(f.path() / "world.wld", "solar"); },
     "world.wld: file: is not valid JSON..."},
    {"truncated",
     [](const TempFolder& f) {
       // The world is written whole and then cut to half its length, which leaves its JSON open at
       // the end.
       smallWorld().write(f.path());
       fs::resize_file(f.path() / "world.wld",
                       fs::file_size(f.path() / "world.wld") / 2);
     },
     "world.wld: file: is not valid JSON..."},
    {"nested without end",
     [](const TempFolder& f) {
       // The brackets all close, so this is well-formed JSON and only its depth of 100000 can be
       // the reason for refusing it. A parser that recursed without a limit could run out of stack
       // here.
       writeText(f.path() / "world.wld",
                 R"({"asset":{"version":"2.0"},"extras":)" +
                     std::string(100000, '[') + std::string(100000, ']') + "}");
     },
     "world.wld: file: is nested too deeply"},
    {"JSON that is no glTF",
     [](const TempFolder& f) { writeText(f.path() / "world.wld", "{}"); },
     "world.wld: file: ..."},
    {"huge file",
     [](const TempFolder& f) {
       // Extended to 300 MiB with zeros, which take up little disk space. The contents aren't
       // valid JSON either, so the expected line also shows that the size is checked before the
       // text is parsed.
       writeText(f.path() / "world.wld", "{");
       fs::resize_file(f.path() / "world.wld", 300u << 20);
     },
     "world.wld: file: is larger than 256 MiB"},
    {"image above the bitmap folder",
     [](const TempFolder& f) {
       // The picture is real and lies just where "../secret.png" leads from the bitmap folder, so
       // only the rule about paths can refuse it, not a missing file.
       test::writePng(f.path() / "secret.png", 2, 2, {1, 0, 0});
       smallWorld("../secret.png").write(f.path());
     },
     "world.wld: images[0] (../secret.png): leaves the bitmap folder"},
    {"image by absolute path",
     [](const TempFolder& f) { smallWorld("/etc/passwd").write(f.path()); },
     "world.wld: images[0] (/etc/passwd): leaves the bitmap folder"},
    {"image by escaped step up",
     [](const TempFolder& f) {
       // "%2e" is an escaped ".", so the path is the same step up as in the case before the last.
       // The log line names it as the file spells it.
       test::writePng(f.path() / "secret.png", 2, 2, {1, 0, 0});
       smallWorld("%2e%2e/secret.png").write(f.path());
     },
     "world.wld: images[0] (%2e%2e/secret.png): leaves the bitmap folder"},
    {"image beside the world instead of in the bitmap folder",
     [](const TempFolder& f) {
       // The picture exists, but in the world's folder: only buffers are looked up there.
       test::writePng(f.path() / "earth.png", 2, 2, {1, 0, 0});
       smallWorld("earth.png").write(f.path());
     },
     "world.wld: images[0] (earth.png): is not in the bitmap folder"},
    {"image that is not a picture",
     [](const TempFolder& f) {
       // The file is found and the path is fine; decoding is what fails.
       writeText(f.bitmaps() / "earth.png", "not a picture");
       smallWorld("earth.png").write(f.path());
     },
     "world.wld: images[0] (earth.png): is not a readable image"},
    {"image too large",
     [](const TempFolder& f) {
       // One pixel too wide and a single row high, so the limit holds for each side and not just
       // for the area.
       test::writePng(f.bitmaps() / "earth.png", 8193, 1, {1, 0, 0});
       smallWorld("earth.png").write(f.path());
     },
     "world.wld: images[0] (earth.png): is larger than 8192 x 8192 pixels"},
    {"missing buffer",
     [](const TempFolder& f) {
       // world.bin is still there, but the document no longer names it.
       editedWorld(f, [](json& g) { g["buffers"][0]["uri"] = "gone.bin"; });
     },
     "world.wld: buffers[0] (gone.bin): is not in the world's folder"},
    {"buffer above the world's folder",
     [](const TempFolder& f) {
       editedWorld(f, [](json& g) { g["buffers"][0]["uri"] = "../world.bin"; });
     },
     "world.wld: buffers[0] (../world.bin): leaves the world's folder"},
    {"accessor past its buffer",
     [](const TempFolder& f) {
       // Accessor 0 is the sphere's positions. 100000 vertices at a stride of 32 bytes would need
       // about 3.2 MB, while their view holds 1225 x 32 = 39200 bytes.
       editedWorld(f, [](json& g) { g["accessors"][0]["count"] = 100000; });
     },
     "world.wld: ..."},
    {"buffer longer than its bytes",
     [](const TempFolder& f) {
       // The document claims a single byte more than world.bin holds, which tests the boundary of
       // the check.
       editedWorld(f, [](json& g) {
         g["buffers"][0]["byteLength"] =
             g["buffers"][0]["byteLength"].get<int>() + 1;
       });
     },
     "world.wld: buffers[0] (world.bin): is longer than its bytes"},
    {"index past the last vertex",
     [](const TempFolder& f) {
       editedWorld(f, [](json& g) {
         // Accessors 0 to 2 are the sphere's position, normal and texture coordinate. They are cut
         // together so that their counts still agree; the indices in accessor 3 go up to 1224, and
         // only 0 to 9 would be valid.
         for (int a : {0, 1, 2}) g["accessors"][a]["count"] = 10;
       });
     },
     "world.wld: accessors[3]: has an index past the last vertex"},
    {"node that is its own child",
     [](const TempFolder& f) {
       // Node 1 is TellusCloud, already a root of the scene. Walking its children without this
       // check would never end.
       editedWorld(f, [](json& g) { g["nodes"][1]["children"] = {1}; });
     },
     "world.wld: nodes[1]: has more than one parent"},
    {"node with a missing child",
     [](const TempFolder& f) {
       // The world has nodes 0 to 4, so 99 names none.
       editedWorld(f, [](json& g) { g["nodes"][1]["children"] = {99}; });
     },
     "world.wld: ..."},
};

// GoogleTest takes only letters, digits and underscores in these names, so the rest is dropped:
// "not JSON" becomes "notJSON". The cast matters because isalnum isn't defined for negative
// values.
std::string caseName(const ::testing::TestParamInfo<BadWorld>& info) {
  std::string name;
  for (const char* c = info.param.title; *c; ++c) {
    if (std::isalnum(uint8_t(*c))) name += *c;
  }
  return name;
}

class BadWorldTest : public ::testing::TestWithParam<BadWorld> {};

TEST_P(BadWorldTest, IsRefusedWithOneLineInTheErrorLog) {
  // Made first, so that `make` and the engine work in a folder of their own and error.log starts
  // out absent.
  TempFolder folder;
  GetParam().make(folder);
  GlBackend engine;
  EXPECT_NE(engine.loadWorld("world.wld", "", "Bitmaps", 0), 0);
  EXPECT_NE(engine.isEngineEmpty(), 0);
  EXPECT_EQ(engine.objectGetObjectUsingName("tellus"), 0);

  const std::string log = test::readText("error.log");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;  // exactly one line
  const std::string& line = GetParam().line;
  // The "..." is cut off and the rest must begin the log. It serves where the end of the message
  // isn't pinned down, such as a JSON parser's account of what it found.
  if (line.ends_with("...")) {
    EXPECT_TRUE(log.starts_with(line.substr(0, line.size() - 3))) << log;
  } else {
    EXPECT_EQ(log, line + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BadWorldTest, ::testing::ValuesIn(kBadWorlds),
                         caseName);

// --- the memory budget ---

// A PNG that is only its header: the size it declares, no pixels.
void writePngHeader(const fs::path& file, uint32_t width, uint32_t height) {
  // The header alone tells a reader the picture's size, so the loader can be tested on pictures
  // that would be huge to decode, without writing them.
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length is given because the literal holds zero bytes, at which a plain C string would end.
  // The chunk's data is 13 bytes long: two sides of 4 bytes and the 5 bytes added below.
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t side : {width, height}) {
    // PNG stores numbers with the high byte first: 8192, or 0x2000, goes out as 00 00 20 00.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(side >> shift);
  }
  bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  std::ofstream(file, std::ios::binary) << bytes;
}

// Adds a mesh of `count` vertices read from a buffer file of `bytes` bytes
// that holds nothing but zeros (sparse on the disk).
void addHugeMesh(const TempFolder& folder, json& gltf, uint64_t bytes,
                 uint64_t count) {
  std::ofstream(folder.path() / "huge.bin");
  // Growing the empty file fills it with zeros without writing them. `count` positions of 12 bytes
  // have to fit into `bytes`, or the accessor would be refused for that instead.
  fs::resize_file(folder.path() / "huge.bin", bytes);
  gltf["buffers"].push_back({{"uri", "huge.bin"}, {"byteLength", bytes}});
  gltf["bufferViews"].push_back(
      {{"buffer", gltf["buffers"].size() - 1}, {"byteLength", bytes}});
  gltf["accessors"].push_back({{"bufferView", gltf["bufferViews"].size() - 1},
                               {"componentType", 5126},
                               {"count", count},
                               {"type", "VEC3"}});
  // No node uses this mesh, and it counts against the budget all the same. After smallWorld's two
  // meshes it is number 2, the one the expected line names.
  gltf["meshes"].push_back(
      {{"primitives",
        {{{"attributes", {{"POSITION", gltf["accessors"].size() - 1}}}}}}});
}

// What the probe printed. A peak of 0 stands for no measurement, which the test treats as a
// failure.
struct Outcome {
  uint64_t peakMegabytes = 0;
  std::string result;  // "loaded, N pictures" or the error.log line
};

// Loads the world in a process of its own, so that its peak resident
// memory is that of the load alone.
Outcome loadInAChildProcess() {
  // The child inherits the working directory, which TempFolder has set; that is how the probe
  // finds world.wld and Bitmaps without arguments.
  std::FILE* probe = ::popen(HELIOVEX_WORLD_LOAD_PROBE, "r");
  if (probe == nullptr) return {0, "the probe does not start"};
  std::string report;
  // A longer line arrives in several pieces, which the loop joins again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, probe)) report += buffer;
  ::pclose(probe);
  // A report such as "130 loaded, 1 pictures" splits into the number and the rest of its line. If
  // the probe dies without printing, the peak stays 0 and the result empty, so the test fails on
  // both.
  std::istringstream in(report);
  Outcome outcome;
  in >> outcome.peakMegabytes;
  std::getline(in >> std::ws, outcome.result);
  return outcome;
}

// Must stay above kHeavyWorlds: objects in one file are initialised in the order they are defined,
// and the table's lines are built from this string.
const std::string kOverBudget =
    "takes the world past its memory budget of 512 MiB";

// Rows as in kBadWorlds, but `line` is compared whole here and can also be the report of a
// successful load.
const BadWorld kHeavyWorlds[] = {
    {"geometry over the budget",
     [](const TempFolder& f) {
       editedWorld(f,
                   [&f](json& g) { addHugeMesh(f, g, 100u << 20, 8u << 20); });
     },
     "world.wld: meshes[2]: " + kOverBudget},
    {"one picture at the size limit",
     [](const TempFolder& f) {
       // 8192 is the largest side allowed, so the limit on sides lets it through and the budget
       // has to refuse it: level 0 alone takes 8192 x 8192 x 4 bytes = 256 MiB. The file holds no
       // pixels, so the refusal must come from the declared size.
       writePngHeader(f.bitmaps() / "earth.png", 8192, 8192);
       smallWorld("earth.png").write(f.path());
     },
     "world.wld: images[0] (earth.png): " + kOverBudget},
    {"pictures over the budget together",
     [](const TempFolder& f) {
       editedWorld(f, [&f](json& g) {
         // This world has no images of its own, so these become 0 to 3. The first three have to
         // fit, and the fourth is the one that goes over.
         for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
           writePngHeader(f.bitmaps() / name, 4096, 4096);
           g["images"].push_back({{"uri", name}});
         }
       });
     },
     "world.wld: images[3] (d.png): " + kOverBudget},
    {"many textures of one picture",
     [](const TempFolder& f) {
       test::writePng(f.bitmaps() / "earth.png", 2048, 2048, {0, 0, 1});
       smallWorld("earth.png").write(f.path(), "world.wld", [](json& g) {
         // With the body's own there are 501 images of 2048 x 2048 x 4 bytes = 16 MiB, about 8 GiB
         // if each were decoded. The load succeeds only because they are held as one picture.
         for (int i = 0; i < 500; ++i) {
           g["images"].push_back({{"uri", "earth.png"}});
           g["textures"].push_back({{"source", g["images"].size() - 1}});
         }
       });
     },
     "loaded, 1 pictures"},
    {"a document of 120 MB padded with one long array",
     [](const TempFolder& f) {
       // A placeholder for the text: building the real array as JSON values would take this
       // process far more memory than the string does.
       editedWorld(f, [](json& g) { g["extras"] = "PADDING"; });
       std::string text = test::readText(f.path() / "world.wld");
       // Two characters an element, so about 63 million numbers. The file stays below the 256 MiB
       // limit on its size, and it is the parsed values that must be counted against the budget.
       std::string padding = "[0";
       padding.reserve(120u << 20);
       while (padding.size() < (120u << 20)) padding += ",0";
       // The 9 characters are the placeholder with its quotes, so an array and not a string takes
       // its place.
       text.replace(text.find("\"PADDING\""), 9, padding + "]");
       std::ofstream(f.path() / "world.wld") << text;
     },
     "world.wld: file: " + kOverBudget},
    {"a document of 240 MB",
     [](const TempFolder& f) {
       // Below the 256 MiB limit, unlike the 300 MiB case, and not valid JSON after its first
       // character. The budget must answer before the parser does.
       std::ofstream(f.path() / "world.wld") << "{";
       fs::resize_file(f.path() / "world.wld", 240u << 20);
     },
     "world.wld: file: " + kOverBudget},
};

class HeavyWorldTest : public ::testing::TestWithParam<BadWorld> {};

TEST_P(HeavyWorldTest, StaysWithinTheMemoryBudget) {
  TempFolder folder;
  GetParam().make(folder);
  // The test's own process has built large strings and pictures by now, and a peak never goes down
  // again, so measuring here would say nothing about the load.
  const Outcome outcome = loadInAChildProcess();
  EXPECT_EQ(outcome.result, GetParam().line);
  // The probe prints 0 when it can't read its peak, which would otherwise pass the upper bound
  // below.
  EXPECT_GT(outcome.peakMegabytes, 0u);
  // The budget is in bytes and the peak in MiB, so it is shifted first: 512 + 200 = 712. The 200
  // leave room for the process itself, whose program and libraries count in the peak as well.
  EXPECT_LT(outcome.peakMegabytes,
            (engine::gl::kWorldMemoryBudget >> 20) + 200);
}

INSTANTIATE_TEST_SUITE_P(Budget, HeavyWorldTest,
                         ::testing::ValuesIn(kHeavyWorlds), caseName);

}  // namespace
