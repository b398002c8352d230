/*
 * Packs messages into size-limited frames and unpacks them on the receiving side. FrameBatcher
 * puts a packed length before each message and starts a new frame when the next one does not fit;
 * ForEachMessage walks such a frame. FrameAssembler works a layer below, rebuilding whole frames
 * from a byte stream whose chunks may end anywhere.
 */
#include "engine/net/frame.h"

#include <utility>

#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"

namespace engine {

bool FrameBatcher::Add(std::span<const uint8_t> message) {
  // Most messages are short: their length is one byte, written without a temporary buffer.
  uint8_t shortLength = static_cast<uint8_t>(message.size());
  NetworkWriter longLength;
  if (message.size() > 240) longLength.WritePackedUInt64(message.size());
  std::span<const uint8_t> length = message.size() > 240
                                        ? std::span<const uint8_t>(longLength.data())
                                        : std::span(&shortLength, 1);
  size_t needed = length.size() + message.size();
  if (needed > maxFrameSize_) return false;
  // With a limit of 100, 60 bytes collected and a message of 50, 51 more are needed, so the 60 are
  // closed as a frame. An empty current_ never passes this test, as `needed` alone fits, so no
  // empty frame is made.
  if (current_.size() + needed > maxFrameSize_) {
    frames_.push_back(std::move(current_));
    current_.clear();
  }
  current_.insert(current_.end(), length.begin(), length.end());
  current_.insert(current_.end(), message.begin(), message.end());
  return true;
}

std::vector<std::vector<uint8_t>> FrameBatcher::Take() {
  if (!current_.empty()) frames_.push_back(std::move(current_));
  current_.clear();
  return std::exchange(frames_, {});
}

bool ForEachMessage(std::span<const uint8_t> frame,
                    const std::function<void(std::span<const uint8_t>)>& handle) {
  NetworkReader reader(frame);
  try {
    while (reader.remaining() > 0) {
      uint64_t length = reader.ReadPackedUInt64();
      // Compared as 64 bits, before the cast to size_t could shorten a huge length.
      if (length > reader.remaining()) return false;
      handle(reader.ReadBytes(static_cast<size_t>(length)));
    }
  } catch (const NetworkReadError&) {
    return false;
  }
  return true;
}

bool FrameAssembler::Feed(std::span<const uint8_t> bytes,
                          const std::function<void(std::span<const uint8_t>)>& frame) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  size_t at = 0;
  while (pending_.size() - at >= kHeaderSize) {
    size_t size = static_cast<size_t>(pending_[at]) | static_cast<size_t>(pending_[at + 1]) << 8 |
                  static_cast<size_t>(pending_[at + 2]) << 16 |
                  static_cast<size_t>(pending_[at + 3]) << 24;
    // Tested before the body is awaited, so an oversized frame is refused on its header alone.
    if (size > maxFrameSize_) {
      pending_.clear();
      return false;
    }
    if (pending_.size() - at - kHeaderSize < size) break;
    // The span points into pending_ and holds only during the call; consumed bytes are erased
    // once, after the loop.
    frame(std::span<const uint8_t>(pending_).subspan(at + kHeaderSize, size));
    at += kHeaderSize + size;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

void FrameAssembler::WriteHeader(std::vector<uint8_t>& out, size_t frameSize) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(frameSize >> (8 * i)));
}

}  // namespace engine
