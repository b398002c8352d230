#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

/// Collects one tick's messages to a connection into as few frames as the size limit
/// allows. A frame is a run of messages, each a packed length followed by its bytes.
class FrameBatcher {
 public:
  explicit FrameBatcher(size_t maxFrameSize) : maxFrameSize_(maxFrameSize) {}
  /// False when the message alone is larger than a frame may be.
  bool Add(std::span<const uint8_t> message);
  bool empty() const { return frames_.empty() && current_.empty(); }
  /// The finished frames, oldest first; the batcher is empty afterwards.
  std::vector<std::vector<uint8_t>> Take();

 private:
  size_t maxFrameSize_;
  std::vector<uint8_t> current_;
  std::vector<std::vector<uint8_t>> frames_;
};

/// Calls `handle` for every message of a frame. Returns false when the frame's own
/// layout is broken (a length running past its end); the messages before it were handled.
bool ForEachMessage(std::span<const uint8_t> frame,
                    const std::function<void(std::span<const uint8_t>)>& handle);

/// Cuts a byte stream into frames: a 4-byte little-endian length, then the frame.
class FrameAssembler {
 public:
  explicit FrameAssembler(size_t maxFrameSize) : maxFrameSize_(maxFrameSize) {}
  /// Appends received bytes and hands out every complete frame. Returns false, and stops,
  /// on a frame over the size limit (the connection must be closed).
  bool Feed(std::span<const uint8_t> bytes,
            const std::function<void(std::span<const uint8_t>)>& frame);

  static void WriteHeader(std::vector<uint8_t>& out, size_t frameSize);
  static constexpr size_t kHeaderSize = 4;

 private:
  size_t maxFrameSize_;
  std::vector<uint8_t> pending_;
};

}  // namespace engine
