// A weak reference to a node: for whoever needs to reach a node later (a game global, a
// tool's handle) without owning it. The node's parent owns it; the reference turns null by
// itself when the node goes, so it never dangles.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/node.h"

namespace eng {

template <class T>
class NodeRef {
  public:
    constexpr NodeRef() = default;

    NodeRef& operator=(const std::shared_ptr<T>& node) {
        ref_ = node;
        return *this;
    }
    NodeRef& operator=(std::nullptr_t) {
        ref_.reset();
        return *this;
    }
    void reset() { ref_.reset(); }

    // The node while it is alive, else null.
    std::shared_ptr<T> lock() const { return std::static_pointer_cast<T>(ref_.lock()); }
    // Raw pointer for immediate use; valid while the node's parent holds it.
    T* get() const { return lock().get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return !ref_.expired(); }
    // For tools: null, or the node (its class names it).
    const Node* node() const { return ref_.lock().get(); }

  private:
    std::weak_ptr<Node> ref_;
};

}  // namespace eng
