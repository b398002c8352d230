#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace testing_support {

/// A TCP relay on 127.0.0.1 that holds every byte for a delay (plus up to `jitter`) in each
/// direction before passing it on, in order, as a slow network would. Each connection to
/// port() is joined to a new connection to 127.0.0.1:`target`.
class DelayProxy {
 public:
  using Clock = std::chrono::steady_clock;

  DelayProxy(uint16_t target, std::chrono::milliseconds delay, std::chrono::milliseconds jitter)
      : target_(target), delay_(delay), jitter_(jitter) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~DelayProxy() {
    stop_ = true;
    thread_.join();
    for (Pair& pair : pairs_) {
      ::close(pair.ends[0].fd);
      ::close(pair.ends[1].fd);
    }
    ::close(listener_);
  }
  DelayProxy(const DelayProxy&) = delete;
  DelayProxy& operator=(const DelayProxy&) = delete;

  uint16_t port() const { return port_; }

 private:
  struct Held {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
  };
  // One side of a relayed connection and the bytes waiting to be written to it.
  struct End {
    int fd = -1;
    std::deque<Held> waiting;
    Clock::time_point lastDue{};
  };
  struct Pair {
    End ends[2];  // the client's side, the target's side
    bool open = true;
  };

  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void Accept() {
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(target_);
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(client);
      ::close(server);
      return;
    }
    Pair pair;
    pair.ends[0].fd = client;
    pair.ends[1].fd = server;
    pairs_.push_back(std::move(pair));
  }

  // Reads what one side sent and holds it for the other; false when the side has closed.
  bool Receive(End& from, End& to) {
    uint8_t buffer[64 * 1024];
    ssize_t read = ::recv(from.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    if (read < 0) return true;
    std::uniform_int_distribution<int> extra(0, static_cast<int>(jitter_.count()));
    Clock::time_point due = Clock::now() + delay_ + std::chrono::milliseconds(extra(random_));
    if (due < to.lastDue) due = to.lastDue;  // bytes keep their order
    to.lastDue = due;
    to.waiting.push_back({due, std::vector<uint8_t>(buffer, buffer + read)});
    return true;
  }

  static bool Release(End& end) {
    while (!end.waiting.empty() && end.waiting.front().due <= Clock::now()) {
      std::vector<uint8_t>& bytes = end.waiting.front().bytes;
      ssize_t written = ::send(end.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (written < 0) return false;
      bytes.erase(bytes.begin(), bytes.begin() + written);
      if (!bytes.empty()) return true;
      end.waiting.pop_front();
    }
    return true;
  }

  void Run() {
    while (!stop_) {
      std::vector<pollfd> watched{{listener_, POLLIN, 0}};
      for (Pair& pair : pairs_) {
        for (End& end : pair.ends) watched.push_back({end.fd, static_cast<short>(pair.open ? POLLIN : 0), 0});
      }
      ::poll(watched.data(), watched.size(), 1);
      if (watched[0].revents & POLLIN) Accept();
      for (Pair& pair : pairs_) {
        if (!pair.open) continue;
        for (int side = 0; side < 2; ++side) {
          if (!Receive(pair.ends[side], pair.ends[1 - side]) || !Release(pair.ends[side])) {
            ::shutdown(pair.ends[0].fd, SHUT_RDWR);
            ::shutdown(pair.ends[1].fd, SHUT_RDWR);
            pair.open = false;
            break;
          }
        }
      }
    }
  }

  uint16_t target_;
  std::chrono::milliseconds delay_;
  std::chrono::milliseconds jitter_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::vector<Pair> pairs_;  // used by the relay's thread only
  std::mt19937 random_{7};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testing_support
