// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/world_loader.h"

#include <fcntl.h>  // Required for: open, O_NONBLOCK
#include <stb/stb_image.h>
#include <sys/stat.h>  // Required for: fstat
#include <unistd.h>    // Required for: read, close

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/gl/detail_levels.h"

namespace engine::gl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Far beyond either world, small enough that a hostile file cannot exhaust
// the machine.
constexpr uint64_t kMaxFileBytes = 256u << 20;
// Held against the size in a picture's header before its pixels are decoded. A picture at the
// limit alone takes 8 * 8192 * 8192 bytes, 512 MiB, from the budget in checkedPicture.
constexpr int kMaxImageSide = 8192;
constexpr int kMaxJsonDepth = 64;
// Caps the count of one accessor and, in addGeometry, the vertices gathered for the whole world.
// At 16777216 a vertex number still fits the int32_t of baseVertex.
constexpr uint64_t kMaxElements = 1u << 24;
// A parsed JSON value with its share of the containers around it.
constexpr uint64_t kJsonValueBytes = 64;
// What the engine keeps of a vertex and, while it is built, of its
// position, normal and texture coordinate read apart.
constexpr uint64_t kVertexBytes = sizeof(Vertex) + 32;
// An index as kept, and its share of the coarser detail levels.
constexpr uint64_t kIndexBytes = sizeof(uint32_t) * (kDetailLevels + 1);
// Counts the loading thread too, so decodePictures starts at most three helpers.
constexpr int kDecodeThreads = 4;

constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kPoints = 0;
constexpr int kTriangles = 4;
constexpr int kRepeat = 10497;

// Thrown by value from anywhere in the load and turned into a LoadError by loadWorldFile. It does
// not derive from std::exception, so the handlers for library errors let it pass with its element
// intact.
struct Failure {
  std::string element;
  std::string reason;
};

// Names an item the way failures show it: indexed("meshes", 3) gives "meshes[3]", and the overload
// with a URI gives, say, "images[2] (sun.png)".
std::string indexed(const char* what, size_t index) {
  return std::string(what) + "[" + std::to_string(index) + "]";
}

std::string indexed(const char* what, size_t index, const std::string& uri) {
  return indexed(what, index) + " (" + uri + ")";
}

// Everything the load takes, added up as the file declares it.
class Budget {
 public:
  // Compares with what is left instead of adding first, so a huge `bytes` cannot wrap the sum.
  // With a budget of 100 and 90 used, taking 20 finds 20 > 10, sets 101 and throws. Until that
  // throw `used_` stays within the budget, which keeps the subtraction from wrapping as well.
  void take(uint64_t bytes, const std::string& element) {
    used_ = bytes > kWorldMemoryBudget - used_ ? kWorldMemoryBudget + 1
                                               : used_ + bytes;
    if (used_ > kWorldMemoryBudget) {
      throw Failure{element, "takes the world past its memory budget of " +
                                 std::to_string(kWorldMemoryBudget >> 20) +
                                 " MiB"};
    }
  }

 private:
  uint64_t used_ = 0;
};

// --- files ---

// Opened without waiting (a FIFO or a device never blocks the load) and
// read only when it is a regular file; `budget` pays `shares` times its size
// before it is read.
std::vector<uint8_t> readFile(const fs::path& path, const std::string& element,
                              Budget* budget = nullptr, uint64_t shares = 1) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw Failure{element, "cannot be opened"};
  // Closes the descriptor on each way out, the throws below and a failed allocation included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks the open descriptor and not the path, so the kind and size checked belong to the very
  // file that is read, even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    throw Failure{element, "cannot be opened"};
  }
  const uint64_t size = uint64_t(info.st_size);
  if (size > kMaxFileBytes) throw Failure{element, "is larger than 256 MiB"};
  if (budget) budget->take(shares * size, element);
  std::vector<uint8_t> bytes(size);
  size_t done = 0;
  // read may return fewer bytes than asked for, so it is repeated until the size from fstat is
  // reached. A return of 0 means the file has become shorter since, and fails like an error.
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got <= 0) throw Failure{element, "cannot be read"};
    done += size_t(got);
  }
  return bytes;
}

// UINT64_MAX stands for "no regular file, or its size cannot be read". The error_code overloads
// report trouble that way without throwing, and the caller words the failure.
uint64_t sizeOfRegularFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return UINT64_MAX;
  const uint64_t size = fs::file_size(path, error);
  return error ? UINT64_MAX : size;
}

bool isDataUri(const std::string& uri) { return uri.rfind("data:", 0) == 0; }

// Turns "a%20b" into "a b": at the '%' the two hex digits give 32, and `i` skips past them. A '%'
// without two hex digits after it is kept as it stands, so "100%" comes out unchanged.
std::string percentDecoded(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() &&
        std::isxdigit(uint8_t(uri[i + 1])) &&
        std::isxdigit(uint8_t(uri[i + 2]))) {
      out += char(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// A relative path that cannot leave the folder it is looked up in: no
// root, no drive or scheme, no step up.
bool staysInside(const std::string& path) {
  // Goes through the path one segment at a time. In "a/../b" the segments start at 0 and 2, and
  // the second equals ".." and is refused, while a name such as "a..b" passes because whole
  // segments are compared. The last segment has no '/' after it, so std::min ends it at the end of
  // the path.
  if (path.empty() || path.front() == '/') return false;
  if (path.find_first_of("\\:") != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// The file an external URI names inside `folder`, refused with a reason
// when it leaves the folder or is no regular file there.
fs::path fileOf(const std::string& uri, const fs::path& folder,
                const char* folderName, const std::string& element) {
  // Decoded before it is checked, so that "%2e%2e/x" is judged as "../x". The same decoded text is
  // then looked up, so the check and the file agree.
  const std::string path = percentDecoded(uri);
  if (!staysInside(path)) {
    throw Failure{element, std::string("leaves ") + folderName};
  }
  if (sizeOfRegularFile(folder / path) == UINT64_MAX) {
    throw Failure{element, std::string("is not in ") + folderName};
  }
  return folder / path;
}

// --- data URIs ---

int base64Digit(char c) {
  // Gives the digit's value from 0 to 63, or -1 for any other character. Spaces, line breaks and
  // the '-' and '_' of the URL alphabet are among those, and make base64Decoded fail.
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The base64 text of a data URI, and how many bytes it holds.
std::string_view base64Payload(const std::string& uri,
                               const std::string& element) {
  // The marker must stand right before the first comma. In "data:image/png;base64,AAAA" the comma
  // is at 21 and the seven characters from 14 are compared; std::min keeps the start from going
  // below zero. The view returned points into `uri`, so the caller's string must outlive it.
  const size_t comma = uri.find(',');
  if (comma == std::string::npos ||
      uri.compare(comma - std::min<size_t>(comma, 7), 7, ";base64") != 0) {
    throw Failure{element, "is a data URI that is not base64"};
  }
  std::string_view payload(uri);
  payload.remove_prefix(comma + 1);
  while (!payload.empty() && payload.back() == '=') payload.remove_suffix(1);
  return payload;
}

// Each digit carries six bits and an incomplete last byte is dropped, just as base64Decoded does:
// 4 digits give 3 bytes, 3 give 2 and 2 give 1. It expects the payload without its '=' padding.
uint64_t base64Bytes(std::string_view payload) {
  return payload.size() * 3 / 4;
}

std::vector<uint8_t> base64Decoded(std::string_view payload,
                                   const std::string& element) {
  std::vector<uint8_t> bytes;
  bytes.reserve(base64Bytes(payload));
  // Only the low `bits` bits of `group` are still to be written; the cast to uint8_t drops the
  // older ones above them. For "TWFu" the first two digits, 19 and 22, make 1238 with 12 bits, so
  // 1238 >> 4 = 77 is written and 4 bits wait for the next digit.
  uint32_t group = 0;
  int bits = 0;
  for (char c : payload) {
    const int digit = base64Digit(c);
    if (digit < 0) throw Failure{element, "is not valid base64"};
    group = (group << 6) | uint32_t(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(uint8_t(group >> bits));
    }
  }
  return bytes;
}

// --- the document ---

// The text, the parser's buffer and the parsed strings: three times the
// file, paid before it is read.
constexpr uint64_t kDocumentShares = 3;

// The callback runs for each parse event, so depth and budget are enforced while the tree grows,
// not after. Starts, ends, keys and values are events of their own: {"a":1} has four and pays 4 *
// 64 = 256 bytes.
Json parseDocument(const std::vector<uint8_t>& text, Budget& budget) {
  const Json::parser_callback_t limit = [&budget](int depth,
                                                  Json::parse_event_t, Json&) {
    if (depth > kMaxJsonDepth) throw Failure{"file", "is nested too deeply"};
    budget.take(kJsonValueBytes, "file");
    return true;
  };
  // The handler is for the parser's own errors. A Failure thrown by the callback is no
  // Json::exception and goes on to loadWorldFile with its own reason.
  try {
    return Json::parse(text.begin(), text.end(), limit);
  } catch (const Json::exception& error) {
    throw Failure{"file", std::string("is not valid JSON: ") + error.what()};
  }
}

// Static, because Fields::array returns a reference that must stay valid after the call.
const Json& emptyArray() {
  static const Json empty = Json::array();
  return empty;
}

// Reads of a glTF object's fields: a missing field gives the fallback, one
// of the wrong kind is refused naming the element.
class Fields {
 public:
  Fields(const Json& object, std::string element)
      : object_(object), element_(std::move(element)) {
    if (!object_.is_object()) throw Failure{element_, "is not an object"};
  }
  const std::string& element() const { return element_; }

  // An explicit null counts as present here, while member() makes no difference between null and
  // missing. index() therefore refuses a null where it would give -1 for a missing key.
  bool has(const char* key) const { return object_.contains(key); }
  const Json& member(const char* key) const {
    static const Json none;
    const auto found = object_.find(key);
    return found == object_.end() ? none : *found;
  }
  // A number written as 4.0 is parsed as floating point and refused. One above the range of
  // int64_t comes out negative, which count() and index() then refuse.
  int64_t whole(const char* key, int64_t fallback) const {
    const Json& value = member(key);
    if (value.is_null()) return fallback;
    if (!value.is_number_integer()) wrong(key, "a whole number");
    return value.get<int64_t>();
  }
  uint64_t count(const char* key, uint64_t fallback) const {
    const int64_t value = whole(key, int64_t(fallback));
    if (value < 0) wrong(key, "not negative");
    return uint64_t(value);
  }
  // An index into an array of `size` items, -1 when absent.
  int index(const char* key, size_t size, const char* what = nullptr) const {
    // A missing key is optional and gives -1, but a key that is there must name an existing item.
    // Callers can use a result of 0 or more as a subscript without another check.
    if (!has(key)) return -1;
    const int64_t value = whole(key, -1);
    if (value < 0 || uint64_t(value) >= size) {
      throw Failure{element_,
                    std::string("names a missing ") + (what ? what : key)};
    }
    return int(value);
  }
  double real(const char* key, double fallback) const {
    const Json& value = member(key);
    if (value.is_null()) return fallback;
    if (!value.is_number()) wrong(key, "a number");
    return value.get<double>();
  }
  // Lenient, unlike the other reads: a value that is no boolean, such as 1 or "true", counts as
  // false and does not fail the load.
  bool flag(const char* key) const {
    const Json& value = member(key);
    return value.is_boolean() && value.get<bool>();
  }
  // Missing and "" look the same to the caller; use has() where the difference matters, as
  // addLight does for names.
  std::string text(const char* key) const {
    const Json& value = member(key);
    if (value.is_null()) return {};
    if (!value.is_string()) wrong(key, "a text");
    return value.get<std::string>();
  }
  // `size` numbers, or none when the field is absent.
  std::vector<double> numbers(const char* key, size_t size) const {
    // No caller asks for zero numbers, so an empty result can only mean that the field is absent,
    // and the caller then keeps its default.
    const Json& value = member(key);
    if (value.is_null()) return {};
    if (!value.is_array() || value.size() != size) {
      wrong(key, std::to_string(size) + " numbers");
    }
    std::vector<double> out;
    for (const Json& item : value) {
      if (!item.is_number()) wrong(key, std::to_string(size) + " numbers");
      out.push_back(item.get<double>());
    }
    return out;
  }
  const Json& array(const char* key) const {
    const Json& value = member(key);
    if (value.is_null()) return emptyArray();
    if (!value.is_array()) wrong(key, "an array");
    return value;
  }
  // A nested object, named by its owner in failures.
  Fields object(const char* key) const {
    // A missing object reads as an empty one, so calls can be chained:
    // object("extensions").object("KHR_lights_punctual") works on a node that has neither. It is
    // static because the Fields returned keeps a reference to it.
    static const Json empty = Json::object();
    const Json& value = member(key);
    return Fields(value.is_null() ? empty : value, element_);
  }

 private:
  [[noreturn]] void wrong(const char* key, const std::string& kind) const {
    throw Failure{element_, std::string(key) + " must be " + kind};
  }

  // A reference into the parsed tree, not a copy. The tree must outlive each Fields made from it;
  // loadInto keeps it in a local declared before the model.
  const Json& object_;
  std::string element_;
};

// The arrays of a glTF document, each item checked to be an object.
struct Document {
  // Accepts "2.0" or a later "2.1", and refuses "1.0" and a missing version, which reads as an
  // empty text.
  explicit Document(const Json& json) : root(json, "file") {
    const Fields asset = root.object("asset");
    if (!asset.text("version").starts_with("2.")) {
      throw Failure{"file", "has no asset version 2.x: not a glTF 2.0 world"};
    }
  }
  // Builds the list anew at each call, and throws if an item is no object. The items refer to the
  // parsed tree, so they stay valid after the returned vector is gone.
  std::vector<Fields> items(const char* array) const {
    std::vector<Fields> out;
    const Json& items = root.array(array);
    for (size_t i = 0; i < items.size(); ++i) {
      out.emplace_back(items[i], indexed(array, i));
    }
    return out;
  }
  Fields root;
};

// --- buffers, views and accessors, as declared ---

struct View {
  // Subscript into Declared::bufferLengths and, later, Model::buffers, in range once declare has
  // accepted the view.
  int buffer;
  // In bytes, with `offset` counted from the start of the buffer. A stride of 0 means the elements
  // are packed, one right after the other.
  uint64_t offset, length, stride;
};

struct Accessor {
  std::string element;
  // -1 when the accessor names no buffer view. Such an accessor passes declare and is refused by
  // viewAccessor if something reads it.
  int view;
  // `offset` is in bytes from the start of the view, `count` in whole elements: a VEC3 counts
  // once, not three times.
  uint64_t offset, count;
  int componentType, components;
};

// Gives 0 for an unknown type, which declare refuses. The two types without a name here are
// measured but not read: readFloats takes floats alone, and readIndices the three unsigned types.
size_t componentSize(int type) {
  switch (type) {
    case 5120:
    case kUnsignedByte:
      return 1;
    case 5122:
    case kUnsignedShort:
      return 2;
    case kUnsignedInt:
    case kFloat:
      return 4;
    default:
      return 0;
  }
}

// Gives 0 for an unknown or missing type, which declare refuses.
int componentsOf(const std::string& type) {
  static const std::map<std::string, int> kinds = {
      {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
      {"MAT2", 4},   {"MAT3", 9}, {"MAT4", 16}};
  const auto found = kinds.find(type);
  return found == kinds.end() ? 0 : found->second;
}

// Buffers hold their declared lengths; the bytes come later, once the
// whole world is known to fit.
struct Declared {
  // All three lists run parallel to the arrays of the document, so an index from the file is used
  // on them unchanged.
  std::vector<uint64_t> bufferLengths;
  std::vector<View> views;
  std::vector<Accessor> accessors;
};

// A buffer's declared length, refused when its file or data holds fewer
// bytes.
uint64_t declaredBuffer(const Fields& buffer, const fs::path& worldFolder) {
  if (!buffer.has("byteLength")) {
    throw Failure{buffer.element(), "has no length"};
  }
  const uint64_t length = buffer.count("byteLength", 0);
  const std::string uri = buffer.text("uri");
  // Only a short URI is shown in failures; a data URI could put its whole content into the
  // message.
  const std::string element =
      uri.size() > 40 ? buffer.element() : buffer.element() + " (" + uri + ")";
  // What is really there, measured without reading the file or decoding the base64. Holding more
  // than `length` is allowed, and readBuffers cuts off the rest.
  uint64_t held = 0;
  if (uri.empty()) {
    throw Failure{buffer.element(), "has no data"};
  } else if (isDataUri(uri)) {
    held = base64Bytes(base64Payload(uri, element));
  } else {
    held = sizeOfRegularFile(
        fileOf(uri, worldFolder, "the world's folder", element));
  }
  if (held < length) throw Failure{element, "is longer than its bytes"};
  return length;
}

Declared declare(const Document& document, const fs::path& worldFolder,
                 Budget& budget) {
  // Buffers, then views, then accessors: each step checks its indices and ranges against the list
  // filled before it, so the order cannot change.
  Declared declared;
  for (const Fields& buffer : document.items("buffers")) {
    declared.bufferLengths.push_back(declaredBuffer(buffer, worldFolder));
    budget.take(declared.bufferLengths.back(), buffer.element());
  }
  for (const Fields& view : document.items("bufferViews")) {
    View v{view.index("buffer", declared.bufferLengths.size()),
           view.count("byteOffset", 0), view.count("byteLength", 0),
           view.count("byteStride", 0)};
    if (v.buffer < 0) throw Failure{view.element(), "has no buffer"};
    // The offset is checked first, so the subtraction cannot wrap. With a buffer of 100 bytes,
    // offset 90 and length 20, the comparison is 20 > 10 and the view is refused, with no sum that
    // could overflow.
    if (v.offset > declared.bufferLengths[v.buffer] ||
        v.length > declared.bufferLengths[v.buffer] - v.offset) {
      throw Failure{view.element(), "reaches outside its buffer"};
    }
    declared.views.push_back(v);
  }
  for (const Fields& accessor : document.items("accessors")) {
    Accessor a{accessor.element(),
               accessor.index("bufferView", declared.views.size()),
               accessor.count("byteOffset", 0),
               accessor.count("count", 0),
               int(accessor.whole("componentType", 0)),
               componentsOf(accessor.text("type"))};
    if (accessor.has("sparse")) {
      throw Failure{a.element, "is sparse, which is not supported"};
    }
    if (componentSize(a.componentType) == 0 || a.components == 0) {
      throw Failure{a.element, "has an unknown component type"};
    }
    if (a.count > kMaxElements) throw Failure{a.element, "is too large"};
    if (a.view >= 0) {
      const View& view = declared.views[a.view];
      // An element in bytes; a VEC3 of floats takes 4 * 3 = 12.
      const uint64_t item = componentSize(a.componentType) * a.components;
      const uint64_t stride = view.stride != 0 ? view.stride : item;
      // The last element needs no padding after it. Three elements of 12 bytes with a stride of 16
      // end at offset + 16 * 2 + 12, which is offset + 44 and not offset + 48. With a count of
      // zero only the offset itself has to lie within the view.
      const uint64_t end =
          a.count == 0 ? a.offset : a.offset + stride * (a.count - 1) + item;
      if (stride < item || end > view.length) {
        throw Failure{a.element, "reaches outside its buffer"};
      }
    }
    declared.accessors.push_back(a);
  }
  return declared;
}

std::vector<std::vector<uint8_t>> readBuffers(const Document& document,
                                              const fs::path& worldFolder,
                                              const Declared& declared) {
  std::vector<std::vector<uint8_t>> buffers;
  // The same list and order as in declare, so buffers.size() is the index of the buffer being read
  // until it is pushed.
  for (const Fields& buffer : document.items("buffers")) {
    const std::string uri = buffer.text("uri");
    std::vector<uint8_t> bytes =
        isDataUri(uri) ? base64Decoded(base64Payload(uri, buffer.element()),
                                       buffer.element())
                       : readFile(fileOf(uri, worldFolder, "the world's folder",
                                         buffer.element()),
                                  buffer.element());
    // Cuts off bytes past the declared length. If a file has become shorter since it was measured,
    // the missing end is filled with zeros, so the ranges checked by declare still lie inside the
    // vector.
    bytes.resize(declared.bufferLengths[buffers.size()]);
    buffers.push_back(std::move(bytes));
  }
  return buffers;
}

// --- reading accessors ---

struct AccessorView {
  // Points into Model::buffers, and is valid for as long as that buffer is neither resized nor
  // freed.
  const uint8_t* first;
  size_t stride;
  size_t count;
  int componentType;
};

// `document` and `declared` are enough for the checks. `buffers` stays empty until loadInto has
// accepted the whole world, and viewAccessor may be used only after that.
struct Model {
  Document document;
  Declared declared;
  std::vector<std::vector<uint8_t>> buffers;
};

// Joins the declared layout with the bytes read. The ranges were checked by declare, so what is
// left to check is whether the accessor has the shape the caller wants and a view at all. A stride
// of 0 is replaced by the element size here, so readers can step by `stride` without a special
// case.
AccessorView viewAccessor(const Model& model, int index, int components) {
  const Accessor& accessor = model.declared.accessors.at(size_t(index));
  if (accessor.components != components) {
    throw Failure{accessor.element, "has the wrong type"};
  }
  if (accessor.view < 0) throw Failure{accessor.element, "has no buffer view"};
  const View& view = model.declared.views[accessor.view];
  const uint64_t item = componentSize(accessor.componentType) * components;
  return {model.buffers[view.buffer].data() + view.offset + accessor.offset,
          size_t(view.stride != 0 ? view.stride : item), accessor.count,
          accessor.componentType};
}

// Copies element by element, since the data may be interleaved with other attributes: with a
// stride of 32, normals are picked 32 bytes apart. memcpy is used because the bytes need not be
// aligned for a float.
template <int N>
std::vector<glm::vec<N, float>> readFloats(const Model& model, int index) {
  const AccessorView view = viewAccessor(model, index, N);
  if (view.componentType != kFloat) {
    throw Failure{indexed("accessors", size_t(index)),
                  "must hold floating-point numbers"};
  }
  std::vector<glm::vec<N, float>> items(view.count);
  for (size_t i = 0; i < view.count; ++i) {
    std::memcpy(&items[i], view.first + i * view.stride, sizeof(items[i]));
  }
  return items;
}

// Widens indices of one, two or four bytes to 32 bits and checks each against the vertex count.
// computeNormals relies on this, as it uses the indices as subscripts without a check of its own.
std::vector<uint32_t> readIndices(const Model& model, int index,
                                  size_t vertexCount) {
  const AccessorView view = viewAccessor(model, index, 1);
  std::vector<uint32_t> indices(view.count);
  for (size_t i = 0; i < view.count; ++i) {
    const uint8_t* at = view.first + i * view.stride;
    switch (view.componentType) {
      case kUnsignedByte:
        indices[i] = *at;
        break;
      case kUnsignedShort: {
        uint16_t value;
        std::memcpy(&value, at, 2);
        indices[i] = value;
        break;
      }
      case kUnsignedInt:
        std::memcpy(&indices[i], at, 4);
        break;
      default:
        throw Failure{indexed("accessors", size_t(index)),
                      "must hold unsigned indices"};
    }
    if (indices[i] >= vertexCount) {
      throw Failure{indexed("accessors", size_t(index)),
                    "has an index past the last vertex"};
    }
  }
  return indices;
}

// Area-weighted vertex normals, for meshes that come without any.
std::vector<glm::vec3> computeNormals(const std::vector<glm::vec3>& positions,
                                      const std::vector<uint32_t>& indices) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
  // Written as i + 2 < size so that an empty list does not wrap, and one or two indices left over
  // at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
                    c = positions[indices[i + 2]];
    // Left at its full length, which is twice the triangle's area, so large triangles weigh more
    // in the sum. Legs of 2 and 3 at a right angle give a length of 6 for an area of 3.
    const glm::vec3 face = glm::cross(b - a, c - a);
    for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
  }
  for (glm::vec3& normal : normals) {
    // A vertex that no triangle uses, or whose triangles have no area or cancel out, has a sum of
    // length zero. It gets a fixed direction, as a division would give NaN.
    const float length = glm::length(normal);
    normal = length > 0 ? normal / length : glm::vec3(0, 0, 1);
  }
  return normals;
}

// --- meshes ---

// Where the vertices and triangles of one set of accessors went in the
// world. Primitives that name the same accessors (the spheres of a world
// share theirs) share them in the world too.
struct Geometry {
  // The indices in `levels` count from this vertex and not from the start of the world's list.
  int32_t baseVertex = 0;
  IndexRange levels[kDetailLevels];
  // The distance of the farthest vertex from the mesh's own origin, not from its middle.
  float radius = 0;
};
// POSITION, NORMAL, TEXCOORD_0, indices and COLOR_0 (-1: none), and the
// primitive's mode.
using GeometryKey = std::array<int, 6>;
using Geometries = std::map<GeometryKey, Geometry>;

// The triangle and point primitives of every mesh, their accessors checked
// to exist.
struct PrimitiveSource {
  size_t mesh;
  GeometryKey key;
  // -1 when the primitive names no material. It is not part of the key, so primitives that differ
  // in material alone still share their geometry.
  int material;
};

std::vector<PrimitiveSource> primitivesOf(const Document& document,
                                          const Declared& declared) {
  const size_t accessors = declared.accessors.size();
  const size_t materials = document.root.array("materials").size();
  std::vector<PrimitiveSource> primitives;
  const std::vector<Fields> meshes = document.items("meshes");
  for (size_t m = 0; m < meshes.size(); ++m) {
    const Json& list = meshes[m].array("primitives");
    for (size_t p = 0; p < list.size(); ++p) {
      // Carries the name of its mesh, as the failures below tell which mesh is at fault and not
      // which primitive.
      const Fields primitive(list[p], indexed("meshes", m));
      // Points are the stars; lines have no place in a solar system, and
      // are left out.
      const int mode = int(primitive.whole("mode", kTriangles));
      if (mode != kTriangles && mode != kPoints) continue;
      const Fields attributes = primitive.object("attributes");
      // The order counts: addGeometry unpacks the key by position, and takeGeometry and addMeshes
      // read entries 0, 3 and 5 by number.
      const GeometryKey key{attributes.index("POSITION", accessors),
                            attributes.index("NORMAL", accessors),
                            attributes.index("TEXCOORD_0", accessors),
                            primitive.index("indices", accessors),
                            attributes.index("COLOR_0", accessors),
                            mode};
      if (key[0] < 0) {
        throw Failure{primitive.element(), "a primitive has no POSITION"};
      }
      primitives.push_back({m, key, primitive.index("material", materials)});
    }
  }
  return primitives;
}

// What the engine will keep of each distinct geometry.
void takeGeometry(const std::vector<PrimitiveSource>& primitives,
                  const Declared& declared, Budget& budget) {
  // Used as a set. A key seen before costs nothing more, because addMeshes adds each distinct
  // geometry to the world once.
  std::map<GeometryKey, bool> counted;
  for (const PrimitiveSource& primitive : primitives) {
    if (!counted.emplace(primitive.key, true).second) continue;
    const uint64_t vertices = declared.accessors[primitive.key[0]].count;
    // Without an index accessor, addGeometry numbers the vertices itself, which makes one index a
    // vertex.
    const uint64_t indices = primitive.key[3] >= 0
                                 ? declared.accessors[primitive.key[3]].count
                                 : vertices;
    budget.take(vertices * kVertexBytes + indices * kIndexBytes,
                indexed("meshes", primitive.mesh));
  }
}

// Each point's light (its COLOR_0, white without one), kept where a
// triangle's vertex keeps its normal (see world.h).
std::vector<glm::vec3> pointLights(const Model& model, int colour,
                                   size_t count) {
  // COLOR_0 must be three floats; another layout is refused by readFloats. A list of the wrong
  // length is caught by addGeometry, where it is compared with the positions.
  if (colour < 0) return std::vector<glm::vec3>(count, glm::vec3(1.0f));
  return readFloats<3>(model, colour);
}

// The detail levels of a point list are all the list itself.
void addPointLevels(const std::vector<uint32_t>& indices, Geometry& geometry,
                    World& world) {
  // The start is read before the indices are appended, so all levels name the one range that is
  // added after the loop.
  for (IndexRange& level : geometry.levels) {
    level = {uint32_t(world.indices.size()), uint32_t(indices.size())};
  }
  world.indices.insert(world.indices.end(), indices.begin(), indices.end());
}

void addTriangleLevels(const std::vector<uint32_t>& indices, Geometry& geometry,
                       World& world) {
  // Needs this geometry to be the last one in world.vertices, with its radius final: everything
  // from baseVertex to the end is taken as its own. The pointer stays valid because only
  // world.indices grows here.
  const Vertex* vertices = world.vertices.data() + geometry.baseVertex;
  const size_t count = world.vertices.size() - size_t(geometry.baseVertex);
  // Level 0 is the list as the file gives it. Each coarser level is clustered from that full list
  // and not from the level before it, and the levels are appended one after the other.
  for (int level = 0; level < kDetailLevels; ++level) {
    const std::vector<uint32_t> levelIndices =
        level == 0 ? indices
                   : clusteredIndices(vertices, count, indices, geometry.radius,
                                      kDetailDivisions[level]);
    geometry.levels[level] = {uint32_t(world.indices.size()),
                              uint32_t(levelIndices.size())};
    world.indices.insert(world.indices.end(), levelIndices.begin(),
                         levelIndices.end());
  }
}

Geometry addGeometry(const Model& model, const GeometryKey& key, World& world) {
  const auto [position, normal, uv, indexAccessor, colour, mode] = key;
  const bool points = mode == kPoints;
  const auto positions = readFloats<3>(model, position);
  std::vector<uint32_t> indices;
  if (indexAccessor >= 0) {
    indices = readIndices(model, indexAccessor, positions.size());
  } else {
    // A primitive without indices uses its vertices in order, so it gets 0, 1, 2 and so on, and
    // needs no path of its own from here on.
    indices.resize(positions.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint32_t(i);
  }
  const auto normals = points ? pointLights(model, colour, positions.size())
                       : normal >= 0 ? readFloats<3>(model, normal)
                                     : computeNormals(positions, indices);
  const auto uvs = uv >= 0 && !points ? readFloats<2>(model, uv)
                                      : std::vector<glm::vec2>(positions.size(),
                                                               glm::vec2(0.0f));
  // The accessors are declared apart and may differ in count; the loop below walks all three lists
  // by the positions' length.
  if (normals.size() != positions.size() || uvs.size() != positions.size()) {
    throw Failure{"meshes", "a primitive's attributes differ in length"};
  }
  if (world.vertices.size() + positions.size() > kMaxElements ||
      world.indices.size() + indices.size() > kMaxElements) {
    // Which mesh is at fault is not known here. addMeshes puts the mesh's index in place of the
    // plain "meshes".
    throw Failure{"meshes", "hold too many vertices"};
  }
  Geometry geometry;
  // Taken before the vertices are appended, so it is the number of the first of them.
  geometry.baseVertex = int32_t(world.vertices.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    world.vertices.push_back({positions[i], normals[i], uvs[i]});
    geometry.radius = std::max(geometry.radius, glm::length(positions[i]));
  }
  if (points) {
    addPointLevels(indices, geometry, world);
  } else {
    addTriangleLevels(indices, geometry, world);
  }
  return geometry;
}

void addMeshes(const Model& model,
               const std::vector<PrimitiveSource>& primitives, World& world) {
  Geometries geometries;
  // One entry for each mesh of the document, even one whose primitives were all left out, so that
  // the mesh index of a node can be used unchanged.
  world.meshes.resize(model.document.root.array("meshes").size());
  for (const PrimitiveSource& source : primitives) {
    auto found = geometries.find(source.key);
    if (found == geometries.end()) {
      // addGeometry runs before anything is stored, so a failed geometry leaves no entry behind.
      try {
        found = geometries
                    .emplace(source.key, addGeometry(model, source.key, world))
                    .first;
      } catch (Failure& failure) {
        // The failure is caught by reference, so the changed element travels on with the rethrow.
        // Failures that already name an accessor are left as they are.
        if (failure.element == "meshes") {
          failure.element = indexed("meshes", source.mesh);
        }
        throw;
      }
    }
    const Geometry& geometry = found->second;
    Mesh& mesh = world.meshes[source.mesh];
    // primitivesOf lists the primitives mesh by mesh, so those of one mesh lie next to each other
    // in the world, and a first index and a count describe them. Reordering `primitives` would
    // break this.
    if (mesh.primitiveCount == 0) {
      mesh.firstPrimitive = uint32_t(world.primitives.size());
    }
    Primitive primitive;
    primitive.baseVertex = geometry.baseVertex;
    std::copy(std::begin(geometry.levels), std::end(geometry.levels),
              std::begin(primitive.levels));
    primitive.material = source.material;
    primitive.points = source.key[5] == kPoints;
    mesh.radius = std::max(mesh.radius, geometry.radius);
    world.primitives.push_back(primitive);
    ++mesh.primitiveCount;
  }
}

// --- pictures ---

// Each distinct picture file once, however many images and textures name
// it: `pictureOf` maps the document's images onto them.
struct Pictures {
  // `images` and `elements` run parallel, the second naming each picture in failures. `pictureOf`
  // has an entry for each image of the document: for files a, b, a it holds 0, 1, 0.
  std::vector<Image> images;
  std::vector<std::string> elements;
  std::vector<int> pictureOf;
};

std::vector<uint8_t> pictureBytes(const Fields& image,
                                  const fs::path& bitmapFolder,
                                  const std::string& element, Budget& budget) {
  const std::string uri = image.text("uri");
  if (uri.empty()) {
    throw Failure{element,
                  "has no URI (pictures kept in buffers are not "
                  "supported)"};
  }
  if (!isDataUri(uri)) {
    return readFile(fileOf(uri, bitmapFolder, "the bitmap folder", element),
                    element, &budget);
  }
  const std::string_view payload = base64Payload(uri, element);
  // Paid before the decoded copy is made; for a file readFile does the same with the size on disk.
  budget.take(base64Bytes(payload), element);
  return base64Decoded(payload, element);
}

// The header's size, and its pixels with their mipmaps and the decoder's
// working copy, are taken from the budget before any picture is decoded
// (twice the pixels at four bytes each covers both).
Image checkedPicture(std::vector<uint8_t> bytes, const std::string& element,
                     Budget& budget) {
  // Only the header is read here. decoded() compares the real picture with this width and height,
  // as the budget was charged for them. The decoder takes its length as an int, hence the limit on
  // the bytes.
  int width = 0, height = 0, channels = 0;
  if (bytes.size() > size_t(INT32_MAX) ||
      !stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height,
                             &channels)) {
    throw Failure{element, "is not a readable image"};
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    throw Failure{element, "is larger than 8192 x 8192 pixels"};
  }
  // Widened to 64 bits before multiplying. A picture of 1024 x 512 pays 8 * 524288 bytes, which is
  // 4 MiB.
  budget.take(2 * 4 * uint64_t(width) * uint64_t(height), element);
  Image image;
  image.width = width;
  image.height = height;
  image.encoded = std::move(bytes);
  return image;
}

Pictures declarePictures(const Document& document, const fs::path& bitmapFolder,
                         Budget& budget) {
  Pictures pictures;
  std::map<std::string, int> byUri;
  const std::vector<Fields> images = document.items("images");
  for (size_t i = 0; i < images.size(); ++i) {
    const std::string uri = images[i].text("uri");
    // The key is the decoded path, so "a%20b.png" and "a b.png" are one picture. A data URI goes
    // by its place in the list, which keeps its long text out of the map. For a known key emplace
    // changes nothing and gives back the index stored first.
    const auto [known, added] = byUri.emplace(
        isDataUri(uri) ? indexed("images", i) : percentDecoded(uri),
        int(pictures.images.size()));
    pictures.pictureOf.push_back(known->second);
    if (!added) continue;
    const std::string element =
        isDataUri(uri) ? indexed("images", i) : indexed("images", i, uri);
    pictures.images.push_back(
        checkedPicture(pictureBytes(images[i], bitmapFolder, element, budget),
                       element, budget));
    if (!isDataUri(uri)) {
      // Kept so that takePixels can read the file again, since decodePictures drops the encoded
      // bytes of pictures that have a file.
      pictures.images.back().file =
          fileOf(uri, bitmapFolder, "the bitmap folder", element).string();
    }
    pictures.elements.push_back(element);
  }
  return pictures;
}

struct Decoded {
  // Null means the picture could not be decoded. The deleter is free because the block comes from
  // realloc.
  Pixels pixels{nullptr, &std::free};
  PixelKind kind = PixelKind::kColour;
};

// A picture whose colour is white throughout is a layer of alpha alone.
bool whiteThroughout(const uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i) {
    if (rgba[4 * i] != 255 || rgba[4 * i + 1] != 255 ||
        rgba[4 * i + 2] != 255) {
      return false;
    }
  }
  return true;
}

// Colour and alpha as the alpha alone, in place.
void keepAlpha(uint8_t* rgba, size_t count) {
  // Going forward is what makes this work in place: byte i is written after the alpha at 4 * i + 3
  // has been read, and that position is never behind i. Pixel 1 reads byte 7 and writes byte 1.
  for (size_t i = 0; i < count; ++i) rgba[i] = rgba[4 * i + 3];
}

// The picture's pixels as they are kept (see PixelKind), a greyscale file as
// one byte a pixel and a white one with alpha as its alpha, with the mipmaps
// after them in the decoder's own block, grown to hold them.
Decoded decoded(const std::vector<uint8_t>& encoded, const Image& image) {
  int width = 0, height = 0, channels = 0;
  const auto* bytes = encoded.data();
  const int size = int(encoded.size());
  if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
    return {};
  }
  // Files with two or three channels are widened to four as well, so whiteThroughout and keepAlpha
  // can count on four bytes a pixel.
  const int wanted = channels == 1 ? 1 : 4;
  uint8_t* raw =
      stbi_load_from_memory(bytes, size, &width, &height, &channels, wanted);
  // The size must still be the one in `image`. takePixels may come here with a file that has
  // changed since the load, and the caller counts on the old width and height.
  if (!raw || width != image.width || height != image.height) {
    stbi_image_free(raw);
    return {};
  }
  const size_t count = size_t(width) * size_t(height);
  const PixelKind kind = wanted == 1                   ? PixelKind::kGrey
                         : whiteThroughout(raw, count) ? PixelKind::kAlpha
                                                       : PixelKind::kColour;
  // Done before the block is resized: the alphas are spread over four bytes a pixel, and a chain
  // of one byte a pixel could be shorter than that.
  if (kind == PixelKind::kAlpha) keepAlpha(raw, count);
  // stb_image allocates with malloc, so its block may be grown and freed
  // as any other.
  auto* chain = static_cast<uint8_t*>(
      std::realloc(raw, mipChainBytes(width, height, kind)));
  // A failed realloc leaves the old block alive, so it has to be freed here.
  if (!chain) {
    std::free(raw);
    return {};
  }
  fillMipLevels(chain, width, height, kind);
  return {Pixels(chain, &std::free), kind};
}

// Decoded whole at load with their mipmaps, a few at once, so a picture that
// is cut short or corrupt inside fails the load and the first frame only
// hands the levels to the GL.
void decodePictures(Pictures& pictures) {
  // Hands out each index once, so no two threads touch the same Image and the pictures need no
  // lock.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < pictures.images.size(); i = next++) {
      Image& image = pictures.images[i];
      Decoded picture = decoded(image.encoded, image);
      image.pixels = std::move(picture.pixels);
      image.kind = picture.kind;
      // Swapping with an empty vector gives the memory back, which clear() would not. A picture
      // from a data URI has no file to go back to and keeps its bytes for takePixels.
      if (!image.file.empty()) std::vector<uint8_t>().swap(image.encoded);
    }
  };
  // Five pictures on eight cores give min(3, 2, 7) = 2 helpers beside this thread.
  // hardware_concurrency may return 0 when it does not know; std::max then makes that one core and
  // no helper.
  const size_t helpers =
      std::min<size_t>({size_t(kDecodeThreads - 1), pictures.images.size() / 2,
                        std::max(1u, std::thread::hardware_concurrency()) - 1});
  // Declared after `next` and `work`, which the helpers use. Should work() throw on this thread,
  // the futures are destroyed first, and those of std::async wait for their task to end.
  std::vector<std::future<void>> running;
  for (size_t t = 0; t < helpers; ++t) {
    running.push_back(std::async(std::launch::async, work));
  }
  work();
  // get() also rethrows what a helper threw, such as a failed allocation.
  for (auto& helper : running) helper.get();
  // Checked in list order once all threads are done, so with several bad pictures the first in the
  // list is named, whichever thread finished first.
  for (size_t i = 0; i < pictures.images.size(); ++i) {
    if (!pictures.images[i].pixels) {
      throw Failure{pictures.elements[i], "cannot be decoded"};
    }
  }
}

// --- materials ---

int textureOf(const Fields& owner, const char* key, size_t textures) {
  // Gives -1 when the material has no such texture. "texture" is passed for the message, which
  // would otherwise speak of a missing index.
  return owner.object(key).index("index", textures, "texture");
}

void addMaterials(const Document& document, const Pictures& pictures,
                  World& world) {
  const size_t samplers = document.root.array("samplers").size();
  const std::vector<Fields> samplerItems = document.items("samplers");
  for (const Fields& source : document.items("textures")) {
    // An index into the document's images, which pictureOf turns into one of the distinct
    // pictures. A texture without a source is refused, as it would have nothing to show.
    const int image = source.index("source", pictures.pictureOf.size());
    if (image < 0) throw Failure{source.element(), "names a missing image"};
    Texture texture;
    texture.image = pictures.pictureOf[image];
    const int sampler = source.index("sampler", samplers);
    if (sampler >= 0) {
      texture.wrapS = int(samplerItems[sampler].whole("wrapS", kRepeat));
      texture.wrapT = int(samplerItems[sampler].whole("wrapT", kRepeat));
    }
    world.textures.push_back(texture);
  }
  // Comes after the textures, because the materials' texture indices are checked against
  // world.textures.
  for (const Fields& source : document.items("materials")) {
    Material material;
    const Fields pbr = source.object("pbrMetallicRoughness");
    const std::vector<double> factor = pbr.numbers("baseColorFactor", 4);
    if (!factor.empty()) {
      material.baseColor =
          glm::vec4(factor[0], factor[1], factor[2], factor[3]);
    }
    material.baseColorTexture =
        textureOf(pbr, "baseColorTexture", world.textures.size());
    const std::vector<double> emissive = source.numbers("emissiveFactor", 3);
    if (!emissive.empty()) {
      material.emissive = glm::vec3(emissive[0], emissive[1], emissive[2]);
    }
    material.emissiveTexture =
        textureOf(source, "emissiveTexture", world.textures.size());
    // OPAQUE, a missing mode and an unknown one all keep the mode a Material starts with.
    const std::string alphaMode = source.text("alphaMode");
    if (alphaMode == "BLEND") material.alphaMode = AlphaMode::kBlend;
    if (alphaMode == "MASK") material.alphaMode = AlphaMode::kMask;
    material.alphaCutoff = float(source.real("alphaCutoff", 0.5));
    material.doubleSided = source.flag("doubleSided");
    // Being there is enough; what the extension object holds is not read.
    material.unlit = source.object("extensions").has("KHR_materials_unlit");
    world.materials.push_back(material);
  }
}

// --- nodes ---

glm::dmat4 localTransform(const Fields& node) {
  const std::vector<double> values = node.numbers("matrix", 16);
  // A matrix wins over translation, rotation and scale. glTF lists it column by column, as glm
  // stores it, so values 12 to 14 land in matrix[3], the translation.
  if (!values.empty()) {
    glm::dmat4 matrix;
    for (int i = 0; i < 16; ++i) matrix[i / 4][i % 4] = values[i];
    return matrix;
  }
  // Each step multiplies on the right, giving translation * rotation * scale, so a point is scaled
  // first, then turned, then moved. Another order would let the scale stretch the translation.
  glm::dmat4 matrix(1.0);
  const std::vector<double> t = node.numbers("translation", 3);
  if (!t.empty()) matrix = glm::translate(matrix, glm::dvec3(t[0], t[1], t[2]));
  const std::vector<double> r = node.numbers("rotation", 4);
  // glTF writes the quaternion as x, y, z, w, while the constructor takes w first. It is
  // normalized because a length other than one would add a scale to the rotation.
  if (!r.empty()) {
    matrix *=
        glm::mat4_cast(glm::normalize(glm::dquat(r[3], r[0], r[1], r[2])));
  }
  const std::vector<double> s = node.numbers("scale", 3);
  if (!s.empty()) matrix = glm::scale(matrix, glm::dvec3(s[0], s[1], s[2]));
  return matrix;
}

struct Placement {
  glm::dvec3 location;
  glm::dquat rotation;
  glm::dvec3 scale;
};

Placement decompose(const glm::dmat4& matrix) {
  Placement placement;
  placement.location = glm::dvec3(matrix[3]);
  glm::dmat3 axes(matrix);
  // The length of each column is the scale along that axis, and dividing by it leaves a pure
  // direction: (0, 2, 0) gives a scale of 2 and the axis (0, 1, 0). A column of zero length is not
  // divided.
  for (int i = 0; i < 3; ++i) {
    placement.scale[i] = glm::length(axes[i]);
    if (placement.scale[i] > 0) axes[i] /= placement.scale[i];
  }
  placement.rotation = glm::normalize(glm::quat_cast(axes));
  return placement;
}

void readAtmosphere(const Fields& extras, ObjectNode& object) {
  const Json& colour = extras.member("atmosphere");
  // Extras are free-form, so a value that is not three numbers is ignored and does not fail the
  // load. The flag is set last, after all three have been read.
  if (!colour.is_array() || colour.size() != 3) return;
  for (int i = 0; i < 3; ++i) {
    if (!colour[i].is_number()) return;
    object.atmosphere[i] = colour[i].get<float>();
  }
  object.hasAtmosphere = true;
}

// The lists that a node's indices point into, gathered once for the walk in addNodes. `meshes` is
// only a count, used to check mesh indices.
struct Nodes {
  std::vector<Fields> items;
  std::vector<Fields> lights;
  std::vector<Fields> cameras;
  size_t meshes;
};

// Gives -1 for a node without the extension, as the missing objects on the way read as empty ones.
int lightOf(const Nodes& nodes, const Fields& node) {
  return node.object("extensions")
      .object("KHR_lights_punctual")
      .index("light", nodes.lights.size());
}

// Each node is placed under its parent; a node with two parents or a cycle
// is refused rather than followed for ever.
std::vector<int> parentsOf(const Nodes& nodes) {
  std::vector<int> parents(nodes.items.size(), -1);
  for (size_t n = 0; n < nodes.items.size(); ++n) {
    for (const Json& child : nodes.items[n].array("children")) {
      // The sign is tested before the value is read as unsigned, where a negative number would
      // look huge.
      if (!child.is_number_integer() || child.get<int64_t>() < 0 ||
          child.get<uint64_t>() >= nodes.items.size()) {
        throw Failure{indexed("nodes", n), "names a missing child"};
      }
      const size_t c = child.get<size_t>();
      // Refuses a second parent and a node that lists itself. The nodes of a longer ring all have
      // a parent, so rootNodes picks none of them to start from.
      if (parents[c] != -1 || c == n) {
        throw Failure{indexed("nodes", c), "has more than one parent"};
      }
      parents[c] = int(n);
    }
  }
  return parents;
}

std::vector<int> rootNodes(const Document& document, const Nodes& nodes,
                           const std::vector<int>& parents) {
  const std::vector<Fields> scenes = document.items("scenes");
  std::vector<int> roots;
  if (!scenes.empty()) {
    const int scene = document.root.index("scene", scenes.size());
    // Without a "scene" field the index is -1 and the first scene is used.
    const Fields& chosen = scenes[std::max(scene, 0)];
    for (const Json& node : chosen.array("nodes")) {
      if (!node.is_number_integer() || node.get<int64_t>() < 0 ||
          node.get<uint64_t>() >= nodes.items.size() ||
          parents[node.get<size_t>()] != -1) {
        throw Failure{chosen.element(), "names a node that is not a root"};
      }
      roots.push_back(node.get<int>());
    }
    return roots;
  }
  // A document without scenes shows every node that has no parent.
  for (size_t n = 0; n < parents.size(); ++n) {
    if (parents[n] == -1) roots.push_back(int(n));
  }
  return roots;
}

void addCamera(const Nodes& nodes, const Fields& node, int index,
               const glm::dmat4& placement, World& world) {
  CameraNode camera;
  camera.name = node.text("name");
  // `placement` is relative to the world and not to a parent, as a camera keeps no link to the
  // object it hangs from. The scale is dropped.
  const Placement parts = decompose(placement);
  camera.position = parts.location;
  camera.rotation = parts.rotation;
  const Fields& source = nodes.cameras[index];
  // yfov is in radians in the file and 60 degrees when missing. A camera of another type keeps the
  // field of view a CameraNode starts with.
  if (source.text("type") == "perspective") {
    camera.fieldOfViewDegrees = glm::degrees(
        source.object("perspective").real("yfov", glm::radians(60.0)));
  }
  world.cameras.push_back(camera);
}

void addLight(const Fields& source, const Fields& node,
              const glm::dmat4& placement, World& world) {
  LightNode light;
  // The node's own name goes first, even when it is empty; the light's name is for nodes without
  // one. Lights may be shared by several nodes, so the node's name tells them apart better.
  light.name = node.has("name") ? node.text("name") : source.text("name");
  light.position = glm::dvec3(placement[3]);
  const std::vector<double> color = source.numbers("color", 3);
  if (!color.empty()) light.color = glm::vec3(color[0], color[1], color[2]);
  world.lights.push_back(light);
}

// `relative` is the transform from the parent object, or from the world when `parent` is -1. The
// mesh may be -1 too, for a node that only groups or moves its children.
void addObject(const Nodes& nodes, const Fields& node,
               const glm::dmat4& relative, int parent, World& world) {
  ObjectNode object;
  object.name = node.text("name");
  object.parent = parent;
  const Placement parts = decompose(relative);
  object.location = parts.location;
  object.rotation = parts.rotation;
  object.scale = parts.scale;
  object.mesh = node.index("mesh", nodes.meshes);
  const Fields extras = node.object("extras");
  object.background = extras.flag("background");
  object.billboard = extras.flag("billboard");
  readAtmosphere(extras, object);
  world.objects.push_back(object);
}

void addNodes(const Document& document, World& world) {
  const Fields lightsExtension =
      document.root.object("extensions").object("KHR_lights_punctual");
  Nodes nodes{document.items("nodes"),
              {},
              document.items("cameras"),
              world.meshes.size()};
  const Json& lights = lightsExtension.array("lights");
  for (size_t i = 0; i < lights.size(); ++i) {
    nodes.lights.emplace_back(lights[i], indexed("lights", i));
  }
  const std::vector<int> parents = parentsOf(nodes);
  // Cameras and lights do not become objects, so a node's parent and its nearest ancestor object
  // may differ, and both placements are carried. With an object at x = 10, a light under it at 2
  // and an object under the light at 3, the last one stands at 15 and is stored at 5 from the
  // first.
  struct Pending {
    int node;
    glm::dmat4 parentPlacement;
    int parentObject;
    glm::dmat4 parentObjectPlacement;
  };
  std::vector<Pending> stack;
  for (int root : rootNodes(document, nodes, parents)) {
    stack.push_back({root, glm::dmat4(1.0), -1, glm::dmat4(1.0)});
  }
  std::vector<bool> seen(nodes.items.size(), false);
  while (!stack.empty()) {
    // A copy, because the entry is popped next and the pushes below may move the stack's memory.
    const Pending pending = stack.back();
    stack.pop_back();
    // With one parent each, a node reached twice sits on a cycle.
    if (seen[pending.node]) {
      throw Failure{indexed("nodes", size_t(pending.node)),
                    "is its own ancestor"};
    }
    seen[pending.node] = true;
    const Fields& node = nodes.items[pending.node];
    const glm::dmat4 placement = pending.parentPlacement * localTransform(node);
    int object = pending.parentObject;
    glm::dmat4 objectPlacement = pending.parentObjectPlacement;
    const int camera = node.index("camera", nodes.cameras.size());
    const int light = lightOf(nodes, node);
    // A node with both a camera and a light becomes a camera. Neither is added as an object, so a
    // mesh on such a node is not shown.
    if (camera >= 0) {
      addCamera(nodes, node, camera, placement, world);
    } else if (light >= 0) {
      addLight(nodes.lights[light], node, placement, world);
    } else {
      addObject(nodes, node, glm::inverse(objectPlacement) * placement, object,
                world);
      // The object just added becomes the parent for the children below. Parents are thus stored
      // before their children, and an object's parent index is smaller than its own.
      object = int(world.objects.size()) - 1;
      objectPlacement = placement;
    }
    const Json& children = node.array("children");
    // Pushed in reverse so that the first child is popped first, which keeps siblings in the order
    // of the file.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      stack.push_back({child->get<int>(), placement, object, objectPlacement});
    }
  }
}

void loadInto(const std::string& file, const fs::path& bitmapFolder,
              World& world) {
  // Buffers are looked up beside the world file, pictures in the bitmap folder.
  const fs::path worldFolder = fs::path(file).parent_path();
  Budget budget;
  // Must stay alive until the end of this function: the model's Fields refer into it. The file's
  // text is a temporary and is freed once it has been parsed.
  const Json json =
      parseDocument(readFile(file, "file", &budget, kDocumentShares), budget);
  Model model{Document(json), {}, {}};
  model.declared = declare(model.document, worldFolder, budget);
  const std::vector<PrimitiveSource> primitives =
      primitivesOf(model.document, model.declared);
  takeGeometry(primitives, model.declared, budget);
  Pictures pictures = declarePictures(model.document, bitmapFolder, budget);

  // Everything fits: only now is anything large allocated.
  model.buffers = readBuffers(model.document, worldFolder, model.declared);
  decodePictures(pictures);
  // Moves the images alone. `pictureOf` stays behind and is still needed by addMaterials.
  world.images = std::move(pictures.images);
  addMaterials(model.document, pictures, world);
  addMeshes(model, primitives, world);
  addNodes(model.document, world);
}

}  // namespace

std::optional<LoadError> loadWorldFile(const std::string& file,
                                       const std::string& bitmapFolder,
                                       World& world) {
  // Emptied at the start and again on failure, so the caller gets a whole world or an empty one,
  // and nothing of the world it held before.
  world = World();
  try {
    loadInto(file, bitmapFolder, world);
    return std::nullopt;
  } catch (const Failure& failure) {
    world = World();
    return LoadError{failure.element, failure.reason};
  } catch (const std::exception& error) {
    world = World();
    return LoadError{"file", std::string("cannot be loaded: ") + error.what()};
  }
}

// Gives the pixels decoded at load to the first caller, which then owns them. A later call decodes
// again, from the kept bytes of a data URI or from the file.
Pixels takePixels(const Image& image) {
  if (image.pixels) return std::move(image.pixels);
  if (image.file.empty()) return decoded(image.encoded, image).pixels;
  try {
    Decoded again = decoded(readFile(image.file, image.file), image);
    // The file may have changed since the load. Pixels of another kind would not have the layout
    // that `image` describes, so they are dropped; decoded() has already refused another size.
    if (again.kind == image.kind) return std::move(again.pixels);
  } catch (const Failure&) {
  }
  // Empty when the file can no longer be read or no longer matches, so the caller has to test for
  // null.
  return {nullptr, nullptr};
}

}  // namespace engine::gl
