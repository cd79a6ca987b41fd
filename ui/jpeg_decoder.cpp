#include "ui/jpeg_decoder.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <string>

namespace zk::ui {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  int code = 0;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->code = errors->base.msg_code;
  std::longjmp(errors->escape, 1);
}

// A warning means damaged data (a picture cut short, say): the picture is
// not drawn half-filled, it fails as an error would.
void WarningIsFatal(j_common_ptr info, int level) {
  if (level < 0) ErrorExit(info);
}

[[noreturn]] void Fail(int code) { throw EJPEG("JPEG error #" + std::to_string(code)); }

// The two steps that libjpeg may abandon through ErrorExit. Neither holds an
// object with a destructor, so the jump back is safe.
bool StartDecoding(jpeg_decompress_struct* info, ErrorManager* errors, const unsigned char* data, unsigned long size) {
  if (setjmp(errors->escape) != 0) return false;
  jpeg_mem_src(info, data, size);
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_RGB;
  jpeg_start_decompress(info);
  return true;
}

bool ReadRows(jpeg_decompress_struct* info, ErrorManager* errors, unsigned char* bits, long bytesPerLine) {
  if (setjmp(errors->escape) != 0) return false;
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = bits + static_cast<long>(info->output_scanline) * bytesPerLine;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
  if (data.isEmpty()) Fail(0);
  jpeg_decompress_struct info{};
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = WarningIsFatal;
  jpeg_create_decompress(&info);
  if (!StartDecoding(&info, &errors, reinterpret_cast<const unsigned char*>(data.constData()),
                     static_cast<unsigned long>(data.size()))) {
    jpeg_destroy_decompress(&info);
    Fail(errors.code);
  }
  QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
  if (image.isNull() || !ReadRows(&info, &errors, image.bits(), static_cast<long>(image.bytesPerLine()))) {
    jpeg_destroy_decompress(&info);
    Fail(errors.code);
  }
  jpeg_destroy_decompress(&info);
  return image;
}

}  // namespace zk::ui
