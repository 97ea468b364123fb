// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/recording_backend.h"

#include <algorithm>
#include <cctype>
#include <charconv>  // Required for: std::to_chars, shortest round-trip reals
#include <stdexcept>

namespace test {
namespace {

// Stands in for the engine: a backend call is turned into one line of text in a log, and calls
// with a result get it from answers the test has scripted. Control passes through record first,
// which logs and may throw, and only then reaches the answer, the handle table or the stored
// camera position. Tests script answers, throws and forgotten names beforehand, then read the log
// back with callsTo or compare it using logMatches. Arguments are formatted the same way
// throughout, so exact string comparison is enough.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Built by appending: GCC 12 warns falsely on `"..." + std::string&&`.
std::string quoted(const char* text) {
  // Unquoted, so a null pointer differs in the log from the text "null" and from an empty string,
  // logged as "".
  if (text == nullptr) return "null";
  std::string result(1, '"');
  result.append(text).push_back('"');
  return result;
}

// Reads three consecutive doubles, so a non-null pointer must have that many behind it. The values
// 1, 0.5 and 0 give [1,0.5,0].
std::string triple(const double* xyz) {
  if (xyz == nullptr) return "null";
  std::string result(1, '[');
  result.append(formatReal(xyz[0])).append(",").append(formatReal(xyz[1]));
  result.append(",").append(formatReal(xyz[2])).append("]");
  return result;
}

// Puts a comma before a value once the text is no longer empty, so "4" and "1.5" give 4,1.5. This
// relies on the first value not being empty, which holds for what num, quoted and triple return.
template <typename... Values>
std::string joined(const Values&... values) {
  std::string text;
  ((text += (text.empty() ? "" : ","), text += values), ...);
  return text;
}

std::string num(int32_t value) { return std::to_string(value); }
std::string num(int64_t value) { return std::to_string(value); }
std::string num(double value) { return formatReal(value); }

}  // namespace

// Gives the shortest digits that read back as the same double, without an exponent: 1000.0 becomes
// 1000 and 0.1 becomes 0.1. Negative zero keeps its sign and becomes -0.
std::string formatReal(double value) {
  // Fixed notation can be long: the largest double has 309 digits before the point, and the
  // tiniest need over 320 characters.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// Lets a test write its expected log as one indented block: "  a\n\n  b" gives "a" and "b", as
// lines of only spaces and tabs are dropped.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> result;
  while (!text.empty()) {
    size_t end = text.find('\n');
    // For a last line without a newline, end is npos and substr takes all that remains.
    std::string_view line = text.substr(0, end);
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      size_t last = line.find_last_not_of(" \t\r");
      result.emplace_back(line.substr(first, last - first + 1));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

::testing::AssertionResult logMatches(
    const std::vector<std::string>& actual,
    const std::vector<std::string>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Longest common subsequence, then walk it to print a line diff.
  const size_t n = expected.size(), m = actual.size();
  // common[i][j] is the length of the longest common subsequence of expected from i on and actual
  // from j on. The extra row and column stay 0 and stand for an exhausted list.
  std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1));
  // Runs from the end because a cell needs its neighbours at i + 1 and j + 1. Testing i-- > 0
  // stops the unsigned index before it wraps.
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      common[i][j] = expected[i] == actual[j]
                         ? common[i + 1][j + 1] + 1
                         : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::string diff;
  size_t i = 0, j = 0;
  // On a tie the logged line is printed first: expected a, b against actual a, c gives "  a", "+
  // c", "- b". The test for i == n must come before the table lookup, since row n + 1 does not
  // exist.
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == actual[j]) {
      diff += "  " + expected[i++] + "\n";
      ++j;
    } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
      diff += "+ " + actual[j++] + "\n";
    } else {
      diff += "- " + expected[i++] + "\n";
    }
  }
  return ::testing::AssertionFailure()
         << "engine calls differ (- expected, + logged):\n"
         << diff;
}

// --- the script ---

std::vector<std::string> RecordingBackend::callsTo(
    std::string_view function) const {
  // The opening bracket makes the name match in full; without it STATE_camera_set_track would also
  // collect the calls to STATE_camera_set_track_offset.
  const std::string prefix = std::string(function) + "(";
  std::vector<std::string> calls;
  for (const std::string& line : log_) {
    if (line.starts_with(prefix)) calls.push_back(line);
  }
  return calls;
}

// Hands out a number on a name's first use and repeats it afterwards, ignoring case, so "Sun" and
// "SUN" share a handle.
int32_t RecordingBackend::handleOf(std::string_view name) {
  const std::string key = lowerCase(name);
  auto found = handles_.find(key);
  // A forgotten name is found here too and returns its 0.
  if (found != handles_.end()) return found->second;
  // Forgotten names stay in the table with 0, so count only real handles.
  int32_t next = 1;
  // With handles 1 and 0 in the table, the next new name gets 2.
  for (const auto& [_, handle] : handles_) next = std::max(next, handle + 1);
  handles_.emplace(key, next);
  return next;
}

// Also works before the name was ever looked up, since the entry is created with 0 and handleOf
// then finds it.
void RecordingBackend::forget(std::string_view name) {
  handles_[lowerCase(name)] = 0;
}

// The standing answer is given whenever the queue for that function is empty; it is not used up.
void RecordingBackend::answer(std::string_view function, double standing) {
  answers_[std::string(function)].standing = standing;
}

void RecordingBackend::queue(std::string_view function,
                             std::initializer_list<double> answers) {
  auto& entry = answers_[std::string(function)];
  // Appends, so answers from several calls are given in the order they were queued.
  entry.queued.insert(entry.queued.end(), answers);
}

// Counts calls from now on: an nth of 1 throws on the very next one. A second throwOn for the same
// function replaces the first.
void RecordingBackend::throwOn(std::string_view function, int nth,
                               std::string message) {
  throws_[std::string(function)] = {nth, std::move(message)};
}

void RecordingBackend::setCameraLocation(int32_t camera, double x, double y,
                                         double z) {
  // Moves the camera without a log entry, unlike cameraSetLocation, so a test can prepare a
  // position without disturbing the calls it compares.
  cameraLocations_[camera] = {x, y, z};
}

void RecordingBackend::record(std::string_view function,
                              std::string arguments) {
  // Logged before the throw, so a failing call still appears in the log.
  log_.push_back(std::string(function) + "(" + arguments + ")");
  auto pending = throws_.find(function);
  if (pending != throws_.end() && --pending->second.callsLeft == 0) {
    // Taken out before erase destroys the entry that holds it. With the entry gone, the throw
    // happens once and later calls go through.
    std::string message = std::move(pending->second.message);
    throws_.erase(pending);
    throw std::runtime_error(message);
  }
}

double RecordingBackend::answerOf(std::string_view function) {
  static const std::map<std::string_view, double> defaults = {
      {"STATE_engine_render", 1},
      {"STATE_3D_card_check_hardware_support", 1},
      {"STATE_3D_card_use", 1},
  };
  auto entry = answers_.find(function);
  // Defaults apply only while a function has no entry. Once answer or queue has made one, an empty
  // queue falls back to its standing value, not to this table.
  if (entry == answers_.end()) {
    auto fallback = defaults.find(function);
    return fallback == defaults.end() ? 0 : fallback->second;
  }
  if (entry->second.queued.empty()) return entry->second.standing;
  double next = entry->second.queued.front();
  entry->second.queued.pop_front();
  return next;
}

// Cameras, objects and lights share one handle table, so the same name asked for as two kinds
// gives the same number. A null name is logged as null and gives 0 without adding an entry.
int32_t RecordingBackend::lookUp(std::string_view function, const char* name) {
  record(function, quoted(name));
  return name ? handleOf(name) : 0;
}

// --- engine::Backend ---

int32_t RecordingBackend::loadWorld(const char* file, const char* unused,
                                    const char* bitmapFolder, int32_t flags) {
  record("STATE_engine_load_world", joined(quoted(file), quoted(unused),
                                           quoted(bitmapFolder), num(flags)));
  // Scripted answers are doubles, so the cast drops any fraction: 1.9 would be returned as 1.
  return static_cast<int32_t>(answerOf("STATE_engine_load_world"));
}

int32_t RecordingBackend::isEngineEmpty() {
  record("STATE_engine_is_engine_empty", "");
  return static_cast<int32_t>(answerOf("STATE_engine_is_engine_empty"));
}

void RecordingBackend::setPictureQuality(int32_t quality) {
  record("STATE_engine_set_picture_quality", num(quality));
}

void RecordingBackend::setResolution(int32_t width, int32_t height,
                                     int32_t bits) {
  record("STATE_engine_set_resolution",
         joined(num(width), num(height), num(bits)));
}

void RecordingBackend::setAtmosphericEffectIntensity(double intensity) {
  record("STATE_engine_set_atmospheric_effect_intensity", num(intensity));
}

int32_t RecordingBackend::render(engine::WindowHandle window, int32_t camera) {
  // The braces widen the handle to the 64-bit overload of num and reject a type that would narrow.
  record("STATE_engine_render", joined(num(int64_t{window}), num(camera)));
  return static_cast<int32_t>(answerOf("STATE_engine_render"));
}

int32_t RecordingBackend::cardCheckHardwareSupport() {
  record("STATE_3D_card_check_hardware_support", "");
  return static_cast<int32_t>(answerOf("STATE_3D_card_check_hardware_support"));
}

int32_t RecordingBackend::cardUse(int32_t on) {
  record("STATE_3D_card_use", num(on));
  return static_cast<int32_t>(answerOf("STATE_3D_card_use"));
}

int32_t RecordingBackend::cameraGetUsingName(const char* name) {
  return lookUp("STATE_camera_get_using_name", name);
}

int32_t RecordingBackend::objectGetObjectUsingName(const char* name) {
  return lookUp("STATE_object_get_object_using_name", name);
}

int32_t RecordingBackend::lightGetUsingName(const char* name) {
  return lookUp("STATE_light_get_using_name", name);
}

void RecordingBackend::objectSetLocation(int32_t object, double x, double y,
                                         double z) {
  record("STATE_object_set_location",
         joined(num(object), num(x), num(y), num(z)));
}

void RecordingBackend::objectRotateY(int32_t object, double degrees,
                                     int32_t space) {
  record("STATE_object_rotate_y",
         joined(num(object), num(degrees), num(space)));
}

void RecordingBackend::objectSetPhysicsRotation(int32_t object, int32_t on,
                                                double x, double y, double z) {
  record("STATE_object_set_physics_rotation",
         joined(num(object), num(on), num(x), num(y), num(z)));
}

void RecordingBackend::objectEnable(int32_t object) {
  record("STATE_object_enable", num(object));
}

void RecordingBackend::objectDisable(int32_t object) {
  record("STATE_object_disable", num(object));
}

void RecordingBackend::objectRemoveLight(int32_t object) {
  record("STATE_object_remove_light", num(object));
}

void RecordingBackend::lightDisable(int32_t light, int32_t off) {
  record("STATE_light_disable", joined(num(light), num(off)));
}

void RecordingBackend::lightSetEntityToLight(int32_t light, int32_t object) {
  record("STATE_light_set_entity_to_light", joined(num(light), num(object)));
}

void RecordingBackend::cameraSetLocation(int32_t camera, double x, double y,
                                         double z) {
  record("STATE_camera_set_location",
         joined(num(camera), num(x), num(y), num(z)));
  // Stored after record, so a scripted throw leaves the camera at its previous position.
  cameraLocations_[camera] = {x, y, z};
}

void RecordingBackend::cameraGetLocation(int32_t camera, double* x, double* y,
                                         double* z) {
  // Only the camera is logged, because x, y and z are outputs. They are written without a null
  // check, so callers must pass valid pointers.
  record("STATE_camera_get_location", num(camera));
  const Point at = cameraLocations_[camera];
  *x = at.x;
  *y = at.y;
  *z = at.z;
}

void RecordingBackend::cameraPointAt(int32_t camera, double x, double y,
                                     double z) {
  record("STATE_camera_point_at", joined(num(camera), num(x), num(y), num(z)));
}

void RecordingBackend::cameraRotateY(int32_t camera, double degrees,
                                     int32_t space) {
  record("STATE_camera_rotate_y",
         joined(num(camera), num(degrees), num(space)));
}

void RecordingBackend::cameraSetChaseSoftness(int32_t camera, double softness) {
  record("STATE_camera_set_chase_softness", joined(num(camera), num(softness)));
}

void RecordingBackend::cameraSetElasticity(int32_t camera, double elasticity) {
  record("STATE_camera_set_elasticity", joined(num(camera), num(elasticity)));
}

double RecordingBackend::cameraSetZoom(int32_t camera,
                                       double fieldOfViewDegrees) {
  record("STATE_camera_set_zoom", joined(num(camera), num(fieldOfViewDegrees)));
  // Returns the scripted answer, or 0 without one, and not the field of view just set.
  return answerOf("STATE_camera_set_zoom");
}

double RecordingBackend::cameraSetBank(int32_t camera, double degrees) {
  record("STATE_camera_set_bank", joined(num(camera), num(degrees)));
  return answerOf("STATE_camera_set_bank");
}

void RecordingBackend::cameraSetChaseType(int32_t camera, int32_t type) {
  record("STATE_camera_set_chase_type", joined(num(camera), num(type)));
}

void RecordingBackend::cameraSetSpeed(int32_t camera, double* speedXyz) {
  // Logs the three numbers rather than the address, so the entry stays the same if the caller
  // reuses the array.
  record("STATE_camera_set_speed", joined(num(camera), triple(speedXyz)));
}

void RecordingBackend::cameraSetTrackOffset(int32_t camera, double* offsetXyz) {
  record("STATE_camera_set_track_offset",
         joined(num(camera), triple(offsetXyz)));
}

void RecordingBackend::cameraSetTrack(int32_t camera, int32_t track) {
  record("STATE_camera_set_track", joined(num(camera), num(track)));
}

void RecordingBackend::trackDeleteAll() {
  record("STATE_track_delete_all", "");
}

// The points are read as x, y, z in a row: 1 to 6 with a count of 2 are logged as
// [[1,2,3],[4,5,6]]. The track's name draws its handle from the same table as cameras, objects and
// lights.
int32_t RecordingBackend::trackCreate(const char* name, int32_t flags,
                                      double* pointsXyz, int32_t pointCount) {
  std::string points = "[";
  // A null array is logged as [], while the count is still logged as it was passed.
  for (int32_t i = 0; pointsXyz && i < pointCount; ++i) {
    if (i > 0) points += ',';
    points += triple(pointsXyz + 3 * i);
  }
  points += "]";
  record("STATE_track_create",
         joined(quoted(name), num(flags), points, num(pointCount)));
  return name ? handleOf(name) : 0;
}

}  // namespace test
