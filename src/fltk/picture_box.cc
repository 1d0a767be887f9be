#include "fltk/picture_box.h"

// The toolkit's offscreen drawing (Fl_Offscreen) is declared with its X11
// glue.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "resources/bmp_image.h"
#include "resources/embedded_resources.h"

namespace qlm {
namespace {

// The background picture, put on the X server once and drawn from there.
// The toolkit asks for its pixels a row at a time and they are looked up in
// the picture's palette as it goes, so that no decoded copy of the whole
// picture is ever held; strips keep the toolkit's own conversion buffer
// small too.
class PictureBox : public Fl_Box {
 public:
  PictureBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {
    box(FL_NO_BOX);
  }
  ~PictureBox() override {
    if (pixmap_ != 0) fl_delete_offscreen(pixmap_);
  }
  void draw() override {
    if (!uploaded_) {
      uploaded_ = true;  // a picture that cannot be decoded is not retried
      Upload();
    }
    if (pixmap_ == 0) return;
    fl_copy_offscreen(x(), y(), std::min(w(), width_), std::min(h(), height_),
                      pixmap_, 0, 0);
  }

 private:
  static constexpr int kStripRows = 32;
  struct Strip {
    const Bmp8View* picture;
    int top;
  };
  static void ReadStripRow(void* data, int x, int y, int count, uchar* rgb) {
    const auto* strip = static_cast<const Strip*>(data);
    strip->picture->ReadPixels(x, strip->top + y, count, rgb);
  }
  void Upload() {
    const std::optional<Bmp8View> picture = Bmp8View::Parse(BackgroundBmp());
    if (!picture) return;
    if (w() != picture->width() || h() != picture->height()) {
      UploadScaled(*picture);
      return;
    }
    width_ = picture->width();
    height_ = picture->height();
    pixmap_ = fl_create_offscreen(width_, height_);
    fl_begin_offscreen(pixmap_);
    for (int row = 0; row < height_; row += kStripRows) {
      Strip strip{&*picture, row};
      fl_draw_image(ReadStripRow, &strip, 0, row, width_,
                    std::min(kStripRows, height_ - row), 3);
    }
    fl_end_offscreen();
  }
  // At another scale than the layout's, the whole picture is decoded once
  // and scaled smoothly (bilinear) to the box's size.
  void UploadScaled(const Bmp8View& picture) {
    const int source_w = picture.width();
    const int source_h = picture.height();
    std::vector<uchar> rgb(static_cast<std::size_t>(source_w) * source_h * 3);
    for (int row = 0; row < source_h; ++row) {
      picture.ReadPixels(
          0, row, source_w,
          rgb.data() + static_cast<std::size_t>(row) * source_w * 3);
    }
    Fl_RGB_Image source(rgb.data(), source_w, source_h, 3);
    const Fl_RGB_Scaling scaling = Fl_Image::RGB_scaling();
    Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
    std::unique_ptr<Fl_Image> scaled(source.copy(w(), h()));
    Fl_Image::RGB_scaling(scaling);
    if (!scaled) return;
    width_ = w();
    height_ = h();
    pixmap_ = fl_create_offscreen(width_, height_);
    fl_begin_offscreen(pixmap_);
    scaled->draw(0, 0);
    fl_end_offscreen();
  }
  bool uploaded_ = false;
  Fl_Offscreen pixmap_ = 0;
  int width_ = 0;
  int height_ = 0;
};
}  // namespace

Fl_Box* AddPictureBox(int w, int h) { return new PictureBox(0, 0, w, h); }

}  // namespace qlm
