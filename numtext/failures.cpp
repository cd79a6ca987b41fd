/*
 * Builds the message of a failed number conversion, and gives any failure message shown to a
 * person its closing full stop.
 */
#include "numtext/failures.h"

namespace zk {

EConvertError ConvertFailure(std::string_view text) {
  std::string message;
  // The 40 extra bytes hold the opening quote and the 37-byte fixed tail, so the message is built
  // without growing again.
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return EConvertError(std::move(message));
}

}  // namespace zk

namespace zk {

std::string WithClosingFullStop(std::string_view message) {
  std::string shown(message);
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > kClosingFullStopAbove) shown += '.';
  return shown;
}

}  // namespace zk
