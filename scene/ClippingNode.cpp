// ClippingNode.cpp: the stencil's lifecycle and the three drawing phases.
#include "scene/ClippingNode.h"

namespace scene {

// Draws a node's children through a mask made by another node, the stencil. As the stencil is not
// a child, the lifecycle calls are passed on to it by hand, and visit() brackets the drawing as
// mask first, then clipped content, then the end of clipping.
ClippingNode* ClippingNode::create() {
  return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* node = create();
  if (node) node->setStencil(stencil);
  return node;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil_.get() == stencil) return;
  // A running stencil is taken off the stage while stencil_ still holds it; the assignment below
  // may drop the last reference.
  if (stencil_ && stencil_->isRunning()) {
    stencil_->onExitTransitionDidStart();
    stencil_->onExit();
  }
  stencil_ = stencil;
  // A stencil set on a node already on stage has missed both enter calls, so it gets them here.
  if (stencil_ && isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  // Leaving mirrors entering: the stencil goes first, then the node itself.
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parent, float alpha) {
  if (!isVisible()) return;
  if (!stencil_) {
    Node::visit(renderer, parent, alpha);
    return;
  }
  // The stencil needs this node's transform applied to lie in its space, while Node::visit() below
  // is given the plain parent transform, as in the unclipped case.
  AffineTransform own = parent * getNodeToParentTransform();
  renderer.beginStencil();
  // Full opacity here keeps a fade of the clipping node from lowering the mask's alpha and so
  // changing which pixels pass the threshold.
  stencil_->visit(renderer, own, 1.0f);
  renderer.beginClipped(alphaThreshold_, inverted_);
  Node::visit(renderer, parent, alpha);
  renderer.endClipped();
}

}  // namespace scene
