// SPDX-License-Identifier: GPL-2.0-or-later
// Scales a frame read back from OpenGL up to the size of the view that
// shows it, on the processor, with the same sharp filter as the scaling
// pass in OpenGL (frame_output.cpp): Catmull-Rom over the 4 x 4 texels
// around each point, held within the range of the nearest four, so an edge
// stays as steep as the frame has it and gets no light or dark halo. With
// a software rasteriser this is far cheaper than any pass in OpenGL.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

// Where a picture goes: `stride` words from one row to the next, the top
// row first.
struct PixelRoom {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
};

// Where a part of a picture lies in the whole: the whole picture's size,
// and the part's top left corner in it.
struct PartOf {
  int width = 0, height = 0, left = 0, top = 0;
};

// The processor's instructions the scaling may use, from the fewest; each
// gives the very same picture.
enum class Instructions { plain, sse2, avx2 };

class FrameScaler {
 public:
  // The best of `atMost` and what the processor has (a lesser set only to
  // compare the pictures each makes).
  explicit FrameScaler(Instructions atMost = Instructions::avx2);

  // `frame` holds `width` x `height` pixels of four bytes R, G, B, A (as
  // OpenGL holds them: read back so, they are copied as they are), the
  // bottom row first; `view` gets the picture scaled to its size in words
  // 0xffRRGGBB. A frame of the view's own size is copied as it is.
  void scale(const uint32_t* frame, int width, int height,
             const PixelRoom& view);
  // Only a part of that picture (`room`'s size at `part`'s corner; nothing
  // if it does not lie within the whole) into `room`, so that a picture
  // wanted in pieces is made where it goes, piece by piece.
  void scale(const uint32_t* frame, int width, int height, const PartOf& part,
             const PixelRoom& room);

  // The taps of each output row or column along one axis: the first of its
  // four source texels, which may lie up to two beyond either edge, and
  // their weights in 1/32768ths, summing to one.
  struct Axis {
    int from = 0, to = 0;
    std::vector<int32_t> first;
    std::vector<int16_t> weight[4];
    // Per output column, the weights in pairs, 0 and 1 in the first and 2
    // and 3 in the second, as the multiply-add across a row takes them,
    // four times each (once for each channel).
    std::vector<int32_t> pairs[2];
    // Where every 16 output columns' taps lie within 16 texels (scaling up
    // by a quarter or more), AVX2 filters a row's channels apart, 16
    // columns at once from those texels.
    struct Window {
      int first;  // of the 16 texels
      // Byte shuffles that spread the texels into the pairs the multiply-
      // add takes: 0 and 1, then 2 and 3, for columns 0-3 and 4-7, then
      // 8-11 and 12-15; and the nearest two: texel 1 of the 16 columns,
      // then texel 2.
      int8_t pairs[2][2][32];
      int8_t nearest[32];
      int32_t weights[2][16];  // pairs 0 and 1, 2 and 3, once a column
    };
    std::vector<Window> windows;  // none where they would not fit
  };

  // The filter's two steps, on the instructions chosen.
  struct Kernels;

 private:
  // One source row filtered across, four channels a column as they lie in
  // memory: the values (64ths of a level) and the lower and the higher of
  // the two nearest texels.
  struct Line {
    int row = -1;
    std::vector<int16_t> value;
    std::vector<uint32_t> low, high;
  };

  void prepare(int width, int height, int viewWidth, int viewHeight);
  const Line& lineFor(const uint32_t* frame, int height, int row, int from,
                      int to);

  const Kernels* kernels_;
  Axis across_, down_;
  std::vector<uint32_t> padded_;
  std::vector<uint8_t> planes_;
  Line lines_[4];
};

}  // namespace engine::gl
