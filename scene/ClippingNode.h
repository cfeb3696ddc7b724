// ClippingNode.h: a node whose children show only where (or where not) its stencil is drawn.
#pragma once

#include "scene/Node.h"

namespace scene {

// Draws its children through a stencil: a node (usually a sprite) drawn into a mask in
// the clipping node's own space. A stencil pixel lets the children through when its alpha is
// above the alpha threshold (0..1); a threshold of 1, the default, lets through wherever the
// stencil drew anything not fully transparent. Inverted, the children show only outside the
// stencil. The stencil is retained, is not a child (it is never drawn on its own), and
// enters and leaves the stage with the clipping node so its actions run (a turning wedge).
// Without a stencil the children are drawn unclipped. Game thread only.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_.get(); }
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const AffineTransform& parent, float alpha) override;

 private:
  RefPtr<Node> stencil_;
  float alphaThreshold_ = 1.0f;
  bool inverted_ = false;
};

}  // namespace scene
