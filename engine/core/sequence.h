#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class World;

/// A timed sequence: a coroutine started on a component with Component::StartSequence.
///
///   Sequence Blink() {
///     co_await WaitSeconds{0.5f};
///     light.SetActive(false);
///   }
class Sequence {
 public:
  struct promise_type {
    World* world = nullptr;
    double resumeAtTime = 0;      // scaled game time
    uint64_t resumeAtFrame = 0;   // frame count

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine (to the World's scheduler).
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Waits the given seconds of scaled game time (at least until the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
