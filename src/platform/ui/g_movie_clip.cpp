// SPDX-License-Identifier: MIT
#include "platform/ui/g_movie_clip.h"

#include <algorithm>

#include "platform/ui/ui_package.h"

namespace hd {

// Steps through a list of image addresses by adding up clock time. Changes to the frames, the
// playing flag or the stage flag go through UpdateTicking, which keeps the clip on UIClock only
// while there is something to animate. Tick moves just the frame index; pictures are looked up
// when currentFrameImage first asks for them.
GMovieClip::GMovieClip() = default;
GMovieClip::~GMovieClip() {
  UIClock::Remove(this);
}

void GMovieClip::SetFrames(std::vector<std::string> frameUrls) {
  _frames = std::move(frameUrls);
  _frameImages.assign(_frames.size(), nullptr);
  _frameResolved.assign(_frames.size(), false);
  SetFrame(0);
  UpdateTicking();
}

const ImageDataPtr& GMovieClip::currentFrameImage() const {
  static const ImageDataPtr none;
  if (_frame < 0 || _frame >= frameCount()) return none;
  const auto i = static_cast<size_t>(_frame);
  if (!_frameResolved[i]) {
    // Marked before the lookup, so a failed one is remembered too and is not retried until
    // SetFrames resets the caches.
    _frameResolved[i] = true;
    const PackageItem* item = UIPackage::FindItemByURL(_frames[i]);
    if (item && item->type == PackageItemType::Image) _frameImages[i] = item->image;
  }
  return _frameImages[i];
}

void GMovieClip::SetFrame(int32_t frame) {
  // With no frames the upper bound below would be -1, and std::clamp needs low <= high.
  if (_frames.empty()) {
    _frame = 0;
    return;
  }
  _frame = std::clamp(frame, 0, frameCount() - 1);
  _elapsed = 0;
}

const std::string& GMovieClip::currentFrameUrl() const {
  static const std::string empty;
  if (_frame < 0 || _frame >= frameCount()) return empty;
  return _frames[static_cast<size_t>(_frame)];
}

void GMovieClip::SetPlaying(bool playing) {
  _playing = playing;
  UpdateTicking();
}

void GMovieClip::SetColor(Color c) {
  _color = c;
  if (!_gearLocked) UpdateGear(GearType::Color);
}

void GMovieClip::SetOnStage(bool onStage) {
  GObject::SetOnStage(onStage);
  UpdateTicking();
}

void GMovieClip::UpdateTicking() {
  if (_playing && onStage() && !isDisposed() && frameCount() > 1) {
    UIClock::Add(this);
  } else {
    UIClock::Remove(this);
  }
}

void GMovieClip::Tick(float dt) {
  _elapsed += dt;
  // A long dt may cross several frames: at interval 0.1, a dt of 0.25 from frame 0 reaches frame 2
  // and carries about 0.05 over. Without looping, the clip stays on its last frame and clearing
  // _playing ends the loop.
  while (_elapsed >= _interval && _playing) {
    _elapsed -= _interval;
    if (_frame + 1 < frameCount()) {
      ++_frame;
    } else if (_loop) {
      _frame = 0;
    } else {
      SetPlaying(false);
    }
  }
}

void GMovieClip::Dispose() {
  UIClock::Remove(this);
  GObject::Dispose();
}

}  // namespace hd
