/*
 * Turns the CT check's options into a plant of segments and parts inside a CalcRequest, or reads
 * the same plant from a batch line's "segments" JSON text. It then converts the built request into
 * CtInputs and writes the check's CtResult back as result items. BuildPlant comes first: it sends
 * plant-level options to ApplyOption, places each segment or part option with Place, or parses
 * "segments" through JsonReader and ReadSegments, and then checks that every part is a tank or a
 * pipe. CtInputsOf reads the built request and fills plant defaults, and AddCtFigures runs after
 * the check. Every segment or part text is checked by CheckOption before it is stored.
 */
#include "requests/plant.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/calculations.h"
#include "core/field_value.h"

namespace zk::requests {
namespace {

// ---- The JSON of "segments" --------------------------------------------------------------------
//
// The text is what zemitron-calc or the web core wrote for the batch line's
// array: well formed, strings in UTF-8 with no lone surrogate. The reader
// still refuses anything else, and nests no deeper than a plant does.

struct Json {
  // Only strings keep their text; numbers, true, false and null all become Other, which the
  // segment reader refuses wherever it wants a text.
  enum class Kind { String, Array, Object, Other } kind = Kind::Other;
  // The decoded UTF-8 of a String, with its escapes already resolved.
  std::string text;
  // The elements of an Array, in the order written.
  std::vector<Json> items;
  // An object's members, each with the key it stands under as its name (a
  // vector of the type being declared, as a pair with it could not be).
  std::vector<Json> members;
  // Set only on an object member; it stays empty for array items and for the top value.
  std::string name;
};

// A recursive-descent reader over a borrowed string_view: the text must outlive the reader, and
// at_ only moves forward except when a surrogate pair is retried.
class JsonReader {
 public:
  // at_ starts at 0 and is never reset, so one reader serves one Read call.
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The value the text holds, or nothing when it is not one JSON value.
  std::optional<Json> Read() {
    Json value;
    if (!Value(value, 0)) return std::nullopt;
    Blanks();
    // Trailing blanks are allowed, but anything else after the value refuses the whole text, so
    // "[] x" is not read.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Depth counts from 0 at the top array, so values at depth 4 (an option's string) are read and a
  // fifth level of nesting is refused.
  static constexpr int kDeepest = 4;  // an array of segments, of objects, of parts, of objects

  // Only the four JSON whitespace characters count as blanks.
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  // Skips blanks first, so any structural character may follow whitespace; on a mismatch at_ stays
  // after the blanks.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // Encodes one code point as 1 to 4 UTF-8 bytes; for example 0xE9 is below 0x800 and becomes 0xC3
  // 0xA9. A decoded pair reaches at most 0x10FFFF, the top of the four-byte form.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Reads exactly four hex digits in either case, advancing at_ over each; on a bad digit at_ is
  // left partly advanced, which String treats as a refusal or, for a second escape, rewinds.
  bool Hex4(std::uint32_t& code) {
    if (text_.size() - at_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // Appends the quoted string's content to out, so out should start empty; raw control bytes below
  // 0x20 are refused, while other bytes, UTF-8 included, are copied as they are.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves no escape to read.
      if (at_ == text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            const std::size_t mark = at_;
            at_ += 2;
            std::uint32_t low = 0;
            if (Hex4(low) && low >= 0xDC00 && low < 0xE000) {
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
              // Not a low surrogate: the second escape is read again on the next round, and the
              // high one becomes "?".
              at_ = mark;
            }
          }
          // A lone surrogate is read as "?", as zemitron-calc reads one.
          if (code >= 0xD800 && code < 0xE000) code = '?';
          AppendUtf8(out, code);
          break;
        }
        // Any other escape letter, such as \x, is refused.
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // Chooses the value's kind by its first non-blank character; depth is this value's nesting
  // level, and containers pass depth + 1 to their elements.
  bool Value(Json& value, int depth) {
    if (depth > kDeepest) return false;
    Blanks();
    if (at_ == text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') {
      value.kind = Json::Kind::String;
      return String(value.text);
    }
    if (c == '[') {
      value.kind = Json::Kind::Array;
      ++at_;
      // An empty array is accepted here; ReadSegments refuses one at the top.
      if (Take(']')) return true;
      do {
        // A trailing comma as in [1,] fails, because the next Value meets ']' and reads an Other
        // of zero length.
        value.items.emplace_back();
        if (!Value(value.items.back(), depth + 1)) return false;
      } while (Take(','));
      return Take(']');
    }
    if (c == '{') {
      value.kind = Json::Kind::Object;
      ++at_;
      if (Take('}')) return true;
      do {
        std::string key;
        Blanks();
        // A key must be a string followed by a colon.
        if (!String(key) || !Take(':')) return false;
        Json member;
        if (!Value(member, depth + 1)) return false;
        member.name = std::move(key);
        // The last of equal keys counts, as zemitron-calc reads an object.
        bool replaced = false;
        // With equal keys, for example {"ph":"7","ph":"8"}, the member ends up holding "8" at the
        // place of the first.
        for (Json& old : value.members) {
          if (old.name == member.name) {
            old = std::move(member);
            replaced = true;
            break;
          }
        }
        if (!replaced) value.members.push_back(std::move(member));
      } while (Take(','));
      // In key order, as zemitron-calc reads an object and the web core hands
      // it one, whatever order the text gives.
      std::sort(value.members.begin(), value.members.end(),
                [](const Json& a, const Json& b) { return a.name < b.name; });
      return Take('}');
    }
    // A number, true, false or null: a value, but no text.
    value.kind = Json::Kind::Other;
    // Takes any run of characters up to a comma, a closing bracket or brace, or a blank as one
    // value, without checking its spelling; the run must be at least one character long.
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != ']' && text_[at_] != '}' && text_[at_] != ' ' &&
           text_[at_] != '\n' && text_[at_] != '\t' && text_[at_] != '\r') {
      ++at_;
    }
    return at_ > start;
  }

  // Borrowed, not owned.
  std::string_view text_;
  // The offset of the next unread character.
  std::size_t at_ = 0;
};

// Every failure built in this file has kind "usage"; segment and part are 1-based, and 0 leaves
// them out of the JSON error.
CalcFailure Usage(std::string message, std::string field = {}, int segment = 0, int part = 0) {
  return CalcFailure{"usage", std::move(message), std::move(field), segment, part};
}

// The CT calculation's description of an input, or null when the name is none of its inputs.
const InputDescription* CtInput(std::string_view name) { return FindInput(Calculation::Ct, name); }

// A volume makes a tank and a length makes a pipe, so either one begins a part.
bool IsPartStart(std::string_view name) { return name == "volume" || name == "length"; }

// Puts a segment's or a part's option, checked, where it belongs.
std::optional<CalcFailure> Place(CalcRequest& request, const std::string& name, const std::string& value,
                                 PlantLayout layout) {
  // BuildPlant calls this only for names that CtInput finds with segment or part scope, so input
  // is not null here.
  const InputDescription* input = CtInput(name);
  // Options land in the last segment opened, whose 1-based number is the segment count.
  SegmentOptions& segment = request.segments.back();
  const int number = static_cast<int>(request.segments.size());
  std::string fitted;
  if (input->scope == InputScope::Segment) {
    if (auto error = CheckOption(Mode::Ct, name, value, fitted)) return Usage(std::move(*error), name, number);
    segment.options[name] = fitted;
    return std::nullopt;
  }
  // In the in-order layout, a volume or length opens a new part once the last part already has
  // one. For example, --volume 10 --length 5 --diameter 100 gives part 1 a tank of 10 and part 2 a
  // pipe. In the one-segment layout every part option goes to a single part.
  auto hasShape = [](const Options& part) { return part.count("volume") != 0 || part.count("length") != 0; };
  if (segment.parts.empty() ||
      (layout == PlantLayout::InOrder && IsPartStart(name) && hasShape(segment.parts.back()))) {
    segment.parts.emplace_back();
  }
  // The part is opened before the check, so a failure can name its number.
  if (auto error = CheckOption(Mode::Ct, name, value, fitted)) {
    return Usage(std::move(*error), name, number, static_cast<int>(segment.parts.size()));
  }
  // A repeated option overwrites the earlier one in the same part.
  segment.parts.back()[name] = fitted;
  return std::nullopt;
}

// The segments of a batch line's "segments": an array of objects.
std::optional<CalcFailure> ReadSegments(const std::string& text, CalcRequest& request) {
  // The whole text is parsed first, so nothing is placed unless it reads as one JSON value.
  const std::optional<Json> plant = JsonReader(text).Read();
  const char* shape =
      "\"segments\" must be an array of segments, each an object of texts with \"parts\", an array of objects of texts";
  // An empty array is refused here, though JsonReader accepts one.
  if (!plant || plant->kind != Json::Kind::Array || plant->items.empty()) return Usage(shape);
  // Drops the empty first segment that BuildPlant started with; from here on, segments come only
  // from the text.
  request.segments.clear();
  for (const Json& segment : plant->items) {
    if (segment.kind != Json::Kind::Object) return Usage(shape);
    request.segments.emplace_back();
    // The 1-based number of this segment, used in every message about it.
    const int number = static_cast<int>(request.segments.size());
    for (const Json& value : segment.members) {
      const std::string& key = value.name;
      if (key == "parts") {
        if (value.kind != Json::Kind::Array) return Usage(shape, {}, number);
        for (const Json& part : value.items) {
          if (part.kind != Json::Kind::Object) return Usage(shape, {}, number);
          request.segments.back().parts.emplace_back();
          const int partNumber = static_cast<int>(request.segments.back().parts.size());
          for (const Json& option : part.members) {
            const std::string& name = option.name;
            const InputDescription* input = CtInput(name);
            // A key must be a CT input of part scope; a segment option inside a part is refused
            // like an unknown key.
            if (input == nullptr || input->scope != InputScope::Part) {
              return Usage("unknown key \"" + OneLine(name) + "\" in part " + std::to_string(partNumber) +
                               " of segment " + std::to_string(number) + " (volume, length, diameter, baffling)",
                           {}, number, partNumber);
            }
            if (option.kind != Json::Kind::String) {
              return Usage("the value of \"" + name + "\" must be a string", name, number, partNumber);
            }
            std::string fitted;
            if (auto error = CheckOption(Mode::Ct, name, option.text, fitted)) {
              return Usage(std::move(*error), name, number, partNumber);
            }
            // Stored as CheckOption fitted it; the reader has already resolved any duplicate key.
            request.segments.back().parts.back()[name] = fitted;
          }
        }
        // Parts given as an empty array leave the segment without parts, which BuildPlant then
        // fills or refuses.
        continue;
      }
      const InputDescription* input = CtInput(key);
      if (input == nullptr || input->scope != InputScope::Segment) {
        return Usage("unknown key \"" + OneLine(key) + "\" in segment " + std::to_string(number) +
                         " (disinfectant, residual, temperature, ph, parts)",
                     {}, number);
      }
      if (value.kind != Json::Kind::String) {
        return Usage("the value of \"" + key + "\" must be a string", key, number);
      }
      std::string fitted;
      if (auto error = CheckOption(Mode::Ct, key, value.text, fitted)) return Usage(std::move(*error), key, number);
      request.segments.back().options[key] = fitted;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CalcFailure> BuildPlant(const std::vector<std::pair<std::string, std::string>>& options,
                                      PlantLayout layout, CalcRequest& request) {
  // Starts from one empty segment, so options before any "segment" fill segment 1, and whatever
  // the request held before is dropped.
  request.segments.assign(1, SegmentOptions{});
  // Points into options, which outlives this call; it is read only after the loop, so "segments"
  // may come anywhere among the options.
  const std::string* segmentsText = nullptr;
  std::string spread;  // a segment's or part's option given beside "segments"
  for (const auto& [name, value] : options) {
    // Each "segment" opens the next segment; its value is ignored.
    if (layout == PlantLayout::InOrder && name == "segment") {
      request.segments.emplace_back();
      continue;
    }
    // Only the one-segment layout takes the JSON plant; in the in-order layout the name goes on
    // like any other option.
    if (layout == PlantLayout::OneSegment && name == "segments") {
      segmentsText = &value;
      continue;
    }
    const InputDescription* input = CtInput(name);
    // Names that are not CT inputs also go to ApplyOption, which gives the message for an unknown
    // or inapplicable option.
    if (input == nullptr || input->scope == InputScope::Calculation) {
      if (auto error = ApplyOption(request, name, value)) {
        // The field is set only for names that have a label, so an unknown name is reported
        // without one.
        return Usage(std::move(*error), FieldLabel(name).empty() ? std::string() : name);
      }
      continue;
    }
    // Only the first such option is kept, for the message below.
    if (spread.empty()) spread = name;
    if (auto failure = Place(request, name, value, layout)) return failure;
  }
  if (segmentsText != nullptr) {
    // Segment and part options beside "segments" are refused rather than merged, even though Place
    // has already stored them.
    if (!spread.empty()) {
      return Usage("\"" + spread + "\" belongs in a segment of \"segments\" when they are given", spread);
    }
    if (auto failure = ReadSegments(*segmentsText, request)) return failure;
  }

  // Every segment has a part, and every part is a tank or a whole pipe. A
  // plant of one segment of one part is what the check always took: a tank
  // of the default volume unless told otherwise; a plant of more says what
  // each part is, or nothing is assumed.
  const bool one = request.segments.size() == 1 && request.segments[0].parts.size() <= 1;
  // one is true for a single segment with at most one part; such a segment without parts gets an
  // empty part, which CtInputsOf reads as a tank of the default volume.
  for (std::size_t si = 0; si < request.segments.size(); ++si) {
    SegmentOptions& segment = request.segments[si];
    const int number = static_cast<int>(si) + 1;
    // With several segments, or several parts, an empty segment is refused, and the message names
    // the first one, as in "segment 2 has no part".
    if (segment.parts.empty()) {
      if (one) {
        segment.parts.emplace_back();
        continue;
      }
      return Usage("segment " + std::to_string(number) + " has no part: give --volume or --length", "volume",
                   number);
    }
    for (std::size_t pi = 0; pi < segment.parts.size(); ++pi) {
      const Options& part = segment.parts[pi];
      const int at = static_cast<int>(pi) + 1;
      const auto given = [&part](const char* name) { return part.count(name) != 0; };
      // A lone part may omit both and is taken as a tank; any part of a larger plant must say
      // which it is.
      if (!one && !given("volume") && !given("length")) {
        return Usage("part " + std::to_string(at) + " of segment " + std::to_string(number) +
                         " is neither a tank nor a pipe: give --volume or --length",
                     "volume", number, at);
      }
      // These rules hold for a lone part too: a part is a tank or a pipe, never both, and a pipe
      // needs both a length and a diameter.
      if (given("volume") && given("length")) {
        return Usage("--volume and --length exclude each other: a tank's volume, or a pipe's length and diameter",
                     "volume", number, at);
      }
      if (given("length") && !given("diameter")) {
        return Usage("--length needs --diameter (the pipe's inner diameter, mm)", "diameter", number, at);
      }
      if (given("diameter") && !given("length")) {
        return Usage("--diameter needs --length (the pipe's length, m)", "length", number, at);
      }
    }
  }
  return std::nullopt;
}

// Every CtInput lookup here is dereferenced, so each name used must be described as a CT input.
CtInputs CtInputsOf(const CalcRequest& request) {
  const auto option = [](const Options& options, const char* name) -> std::optional<std::string> {
    if (auto it = options.find(name); it != options.end()) return it->second;
    return std::nullopt;
  };
  // The plant-level text, or the input's default written with the request's separator.
  const auto plant = [&](const char* name) {
    return option(request.options, name).value_or(DefaultText(*CtInput(name), request.separator));
  };
  CtInputs in;
  in.flow = plant("flow");
  const InputDescription& unit = *CtInput("unit");
  const std::string unitText = plant("unit");
  // -1 stays when no choice matches.
  in.flowUnit = -1;
  for (std::size_t i = 0; i < unit.choices.size(); ++i) {
    // Matches a choice word, or a single digit giving its index, such as "2" for the third unit;
    // the loop does not stop early, so a later match would win.
    if (unitText == unit.choices[i].word || (unitText.size() == 1 && unitText[0] == static_cast<char>('0' + i))) {
      in.flowUnit = static_cast<int>(i);
    }
  }
  // An unknown or missing method name falls back to the conservative method.
  in.method = CtMethodFromName(plant("method")).value_or(CtMethod::Conservative);
  in.target = plant("target");
  // Log targets stay empty when not given; no default is filled in here.
  in.giardiaLogs = option(request.options, "giardia-logs");
  in.virusLogs = option(request.options, "virus-logs");
  for (const SegmentOptions& given : request.segments) {
    CtSegmentInputs segment;
    // A missing disinfectant is passed on as an empty name.
    segment.disinfectant = DisinfectantFromName(option(given.options, "disinfectant").value_or(""));
    // Segment values stay empty when not given, for the check to fill.
    segment.residual = option(given.options, "residual");
    segment.temperature = option(given.options, "temperature");
    segment.ph = option(given.options, "ph");
    for (const Options& given_part : given.parts) {
      CtPartInputs part;
      // A part is a pipe exactly when it has a length; otherwise it is a tank.
      part.pipe = given_part.count("length") != 0;
      // Volume always gets a text, the default when none was given, even for a pipe.
      part.volume = option(given_part, "volume").value_or(DefaultText(*CtInput("volume"), request.separator));
      part.length = option(given_part, "length").value_or("");
      part.diameter = option(given_part, "diameter").value_or("");
      part.baffling = option(given_part, "baffling").value_or("");
      segment.parts.push_back(std::move(part));
    }
    in.segments.push_back(std::move(segment));
  }
  return in;
}

namespace {

// several picks the description's plant-wide label when it has one; a unit gets a leading blank,
// so a line reads value, blank, unit.
ResultItem Item(const OutputDescription& output, ResultValue value, bool several = false) {
  ResultItem item;
  item.key = std::string(output.key);
  item.label = std::string(several && !output.severalLabel.empty() ? output.severalLabel : output.label);
  item.unit = output.unit.empty() ? std::string() : " " + std::string(output.unit);
  item.value = std::move(value);
  // What the lines print when the value is empty.
  item.none = std::string(output.noneText);
  return item;
}

// A linear search by key among a calculation's outputs or a segment's outputs.
const OutputDescription& Output(std::span<const OutputDescription> outputs, std::string_view key) {
  for (const OutputDescription& output : outputs) {
    if (output.key == key) return output;
  }
  return outputs.front();  // unreachable: every key below is described
}

// An empty optional becomes monostate, which JSON writes as null and the lines as the output's
// none text.
template <class T>
ResultValue ValueOf(const std::optional<T>& value) {
  if (value) return ResultValue(*value);
  return ResultValue(std::monostate{});
}

}  // namespace

// The order of the calls below is the order of the outputs in JSON and in the lines.
void AddCtFigures(const CtResult& figures, CalcResult& result) {
  const CalculationDescription& ct = Describe(Calculation::Ct);
  const auto out = [&](const char* key, ResultValue value) {
    // A plant of several parts, or one pipe, has no contact tank: its last part is named.
    result.outputs.push_back(Item(Output(ct.outputs, key), std::move(value),
                                  !figures.onePart || figures.minimumLength.has_value()));
  };
  // Left out where there is no such figure.
  const auto some = [&](const char* key, const std::optional<std::string>& value) {
    if (value) out(key, *value);
  };
  // Contact minutes and the yes/no figures are always written, as null when absent; the other
  // figures are left out when absent.
  out("contactMinutes", figures.contactMinutes);
  some("ctAchieved", figures.ctAchieved);
  some("ctRequiredGiardia", figures.ctRequiredGiardia);
  some("giardiaLogs", figures.giardiaLogs);
  some("ctRequiredVirus", figures.ctRequiredVirus);
  some("virusLogs", figures.virusLogs);
  some("minimumVolume", figures.minimumVolume);
  out("giardiaMet", ValueOf(figures.giardiaMet));
  out("virusMet", ValueOf(figures.virusMet));
  some("minimumLength", figures.minimumLength);
  out("giardiaTarget", ValueOf(figures.giardiaTarget));
  out("virusTarget", ValueOf(figures.virusTarget));
  out("whoMet", ValueOf(figures.whoMet));

  // One item whose list holds one object per segment, numbered from 1.
  ResultItem segments;
  segments.key = "segments";
  segments.label = "Segmenti";
  segments.list.emplace();
  const InputDescription& disinfectant = *CtInput("disinfectant");
  for (std::size_t i = 0; i < figures.segments.size(); ++i) {
    const CtSegmentResult& s = figures.segments[i];
    ResultObject object;
    // A heading line of its own, for the Serbian lines.
    const std::string_view what = disinfectant.choices[s.disinfectant == Disinfectant::Chloramine ? 1 : 0].label;
    // An item with an empty key: JSON leaves it out, and the lines print it as the segment's
    // heading.
    object.push_back({"", "Segment " + std::to_string(i + 1) + " (" + std::string(what) + ")", "", std::string()});
    const auto field = [&](const char* key, ResultValue value) {
      object.push_back(Item(Output(ct.segmentOutputs, key), std::move(value)));
    };
    // Every segment field is written, with empty ones as null.
    field("contactMinutes", s.contactMinutes);
    field("ctAchieved", s.ctAchieved);
    field("ctRequiredGiardia", ValueOf(s.ctRequiredGiardia));
    field("ctRequiredVirus", ValueOf(s.ctRequiredVirus));
    field("giardiaRatio", ValueOf(s.giardiaRatio));
    field("virusRatio", ValueOf(s.virusRatio));
    field("temperatureUsed", s.temperatureUsed);
    field("phUsed", ValueOf(s.phUsed));
    field("residualUsed", ValueOf(s.residualUsed));
    segments.list->push_back(std::move(object));
  }
  result.outputs.push_back(std::move(segments));
  // Notes keep their segment number; a 0 leaves it out of the JSON.
  for (const CtNote& note : figures.notes) result.notes.push_back({note.code, note.text, note.segment});
}

}  // namespace zk::requests
