// The module player on libopenmpt: the format is told by the file's header, the song loops for ever
// and the master volume maps the linear 0..64 scale onto libopenmpt's millibel gain.
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <sstream>

#include "platform/common/module_player.h"

namespace demo3 {
namespace {

class OpenMptPlayer : public ModulePlayer {
 public:
  OpenMptPlayer(std::unique_ptr<openmpt::module> module, const PlayerSettings& settings)
      : module_(std::move(module)), settings_(settings) {
    module_->set_repeat_count(-1);
    module_->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH,
                              settings.interpolation_taps);
  }

  void render(std::int16_t* interleaved, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames) {
      std::size_t got = settings_.channels == 1
                            ? module_->read(settings_.sample_rate, frames - done, interleaved + done)
                            : module_->read_interleaved_stereo(settings_.sample_rate, frames - done,
                                                               interleaved + done * 2);
      if (got == 0) break;  // cannot happen while the song loops; guard against a silent end
      done += got;
    }
    std::fill(interleaved + done * settings_.channels, interleaved + frames * settings_.channels, 0);
    if (volume_ == 0) std::fill(interleaved, interleaved + frames * settings_.channels, 0);
  }

  PlayerPosition position() const override {
    return {static_cast<std::uint32_t>(module_->get_current_order()),
            static_cast<std::uint32_t>(module_->get_current_pattern()),
            static_cast<std::uint32_t>(module_->get_current_row())};
  }

  int channel_count() const override { return module_->get_num_channels(); }

  void set_volume(int volume) override {
    volume_ = std::clamp(volume, 0, 64);
    if (volume_ > 0) {
      // Linear amplitude v/64 is 20*log10(v/64) dB, and a millibel is a hundredth of a dB.
      auto millibel = static_cast<int>(std::lround(2000.0 * std::log10(volume_ / 64.0)));
      module_->set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, millibel);
    }
  }

 private:
  std::unique_ptr<openmpt::module> module_;
  PlayerSettings settings_;
  int volume_ = 64;
};

}  // namespace

std::unique_ptr<ModulePlayer> load_module_with_openmpt(std::span<const std::uint8_t> bytes,
                                                       const PlayerSettings& settings, std::string& error) {
  std::ostringstream log;
  try {
    // No dither: its noise is seeded at random, and a capture must give the same sound every run.
    const std::map<std::string, std::string> controls{{"dither", "0"}};
    auto module = std::make_unique<openmpt::module>(bytes.data(), bytes.size(), log, controls);
    return std::make_unique<OpenMptPlayer>(std::move(module), settings);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  } catch (const std::exception& failure) {
    error = failure.what();
    std::string detail = log.str();
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
    if (!detail.empty()) error += " (" + detail + ")";
  }
  return nullptr;
}

}  // namespace demo3
