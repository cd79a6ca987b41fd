// JPEG pictures decoded with libjpeg.
#pragma once

#include <QByteArray>
#include <QImage>

#include "numtext/failures.h"

namespace zk::ui {

// A picture that cannot be decoded.
class EJPEG : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EJPEG"; }
};

// Decodes a baseline or progressive JPEG held in memory into an RGB image.
// Throws EJPEG with "JPEG error #<code>" (libjpeg's message code) for data
// that is not a readable JPEG or is damaged (cut short, corrupt), "JPEG
// error #0" for empty data.
//   DecodeJpeg(<the banner>) -> 568 x 310 image
//   DecodeJpeg("garbage")    throws EJPEG
QImage DecodeJpeg(const QByteArray& data);

}  // namespace zk::ui
