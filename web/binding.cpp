// The calculator's core for JavaScript: one batch request in, its result
// object out, exactly as zemitron-calc --batch answers it.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "requests/request.h"

namespace {

// Reads the request's members from `data`: a little-endian 32-bit count, then
// per member the key, a byte (1: the value is a string, 2: an array or
// object given as its JSON text, 0: anything else) and the value, each text
// as a 32-bit byte length and its UTF-8 bytes. Gives nothing for a buffer
// that ends early.
std::optional<std::vector<zk::requests::BatchMember>> ReadMembers(const unsigned char* data, std::size_t size) {
  std::size_t at = 0;
  const auto u32 = [&](std::uint32_t& out) {
    if (size - at < 4) return false;
    out = static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
          static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    at += 4;
    return true;
  };
  const auto text = [&](std::string& out) {
    std::uint32_t length = 0;
    if (!u32(length) || size - at < length) return false;
    out.assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return true;
  };
  std::uint32_t count = 0;
  if (!u32(count)) return std::nullopt;
  std::vector<zk::requests::BatchMember> members;
  for (std::uint32_t i = 0; i < count; ++i) {
    zk::requests::BatchMember member;
    if (!text(member.key) || at >= size) return std::nullopt;
    const unsigned char kind = data[at++];
    std::string value;
    if (!text(value)) return std::nullopt;
    if (kind != 0) member.value = std::move(value);
    member.json = kind == 2;
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace

extern "C" {

// The result line for the request encoded in `data` (see ReadMembers), with
// `separator` as the regional settings' decimal separator. Any failure that
// is not the calculator's own (memory exhausted by a huge text) is answered
// as {"error":{"kind":"internal",...}}, and the module goes on working. The
// text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zk_calculate(const unsigned char* data, std::size_t size, int separator) {
  static std::string result;
  try {
    const auto members = ReadMembers(data, size);
    result = members ? zk::requests::RunBatchMembers(*members, static_cast<char>(separator))
                     : zk::requests::UsageJson("the request could not be read");
  } catch (const std::exception& e) {
    result = zk::requests::InternalJson(e.what());
  } catch (...) {
    result = zk::requests::InternalJson("unknown failure");
  }
  return result.c_str();
}

}
