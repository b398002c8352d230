#pragma once

#include <memory>
#include <string>

namespace engine {

class World;

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

/// Base of everything a scene holds (game objects and components): a name and a life token.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace engine
