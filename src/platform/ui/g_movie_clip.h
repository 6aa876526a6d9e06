// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/g_object.h"
#include "platform/ui/image_data.h"
#include "platform/ui/ui_clock.h"

namespace hd {

/// A frame animation stand-in: a list of image addresses shown one after another on the UI
/// clock while playing and on the stage.
class GMovieClip : public GObject, public IColored, private UITicker {
 public:
  GMovieClip();
  ~GMovieClip() override;
  ObjectKind kind() const override { return ObjectKind::MovieClip; }

  void SetFrames(std::vector<std::string> frameUrls);
  const std::vector<std::string>& frames() const { return _frames; }
  int32_t frameCount() const { return static_cast<int32_t>(_frames.size()); }
  int32_t frame() const { return _frame; }
  void SetFrame(int32_t frame);
  /// Image address of the current frame, or empty.
  const std::string& currentFrameUrl() const;
  /// Picture of the current frame (looked up once per frame address), or null.
  const ImageDataPtr& currentFrameImage() const;
  /// Seconds per frame.
  float interval() const { return _interval; }
  void SetInterval(float seconds) { _interval = seconds > 0 ? seconds : 0.1f; }
  bool playing() const { return _playing; }
  void SetPlaying(bool playing);
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }

  Color color() const override { return _color; }
  void SetColor(Color c) override;

  void Dispose() override;

 protected:
  void SetOnStage(bool onStage) override;

 private:
  void Tick(float dt) override;
  void UpdateTicking();

  std::vector<std::string> _frames;
  mutable std::vector<ImageDataPtr> _frameImages;
  mutable std::vector<bool> _frameResolved;
  int32_t _frame = 0;
  float _interval = 0.1f;
  float _elapsed = 0;
  bool _playing = true;
  bool _loop = true;
  Color _color;
};

}  // namespace hd
