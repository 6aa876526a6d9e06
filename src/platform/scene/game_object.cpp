#include "platform/scene/game_object.h"

namespace hd {

GameObject::~GameObject() {
  for (auto& c : _components) c->OnDestroy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  Component* raw = component.get();
  _components.push_back(std::move(component));
  raw->Awake();
}

}  // namespace hd
