#include "engine/gl/error_log.h"

#include <cstdio>

namespace engine::gl {

void appendErrorLog(const std::string& file, const std::string& element,
                    const std::string& reason) {
  std::FILE* log = std::fopen("error.log", "a");
  if (log == nullptr) {
    std::fprintf(stderr, "error.log cannot be written; %s: %s: %s\n",
                 file.c_str(), element.c_str(), reason.c_str());
    return;
  }
  std::fprintf(log, "%s: %s: %s\n", file.c_str(), element.c_str(),
               reason.c_str());
  std::fclose(log);
}

}  // namespace engine::gl
