// Runs every node's actions once per frame. Actions of a held target (a node off stage or
// paused by the game: Node::isHeld) stand still. Robust to actions,
// call-backs and nodes coming and going while it steps.
#pragma once

#include <memory>
#include <vector>

#include "platform/actions/action.h"

namespace eng {

class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();

    // Starts the action on the target at once (start hook). A held target (paused true) queues it
    // instead: the start hook runs with its first step, once the target runs again.
    void addAction(const ActionPtr& action, Node* target, bool paused);
    void removeAction(Action* action);
    // Stops every action of the target (stop hooks run).
    void removeAllActionsFromTarget(Node* target);
    // Drops the target's actions without their stop hooks: the node is being destroyed.
    void forgetTarget(Node* target);
    // Drops every action (engine shutdown); no stop hooks.
    void removeAll();
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Every action of every unpaused target advances by dt seconds.
    void update(float dt);
    // All targets that have actions (driver inspection).
    std::vector<const Action*> actionsOf(const Node* target) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
