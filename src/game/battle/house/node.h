#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "game/battle/house/flags.h"

namespace crankels {

// A node of the house graph: a room, or a connector that Crankels walk through between rooms. Its links leave it
// towards other nodes; a two-way passage is a link on each end. Its number is its index in the house's nodes,
// given when the house is loaded.
class Node : public Component {
  CRANKELS_COMPONENT(Node)
 public:
  enum class NodeType { None = 0, Portal = 1, VerticalMovement = 2, Teleport = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(NodeType, None, Portal, VerticalMovement, Teleport)

  struct ConnectedNode {
    Handle<Node> outNode;
    BOOST_DESCRIBE_CLASS(ConnectedNode, (), (outNode), (), ())
  };

  int nodeNumber = 0;
  // Between two Portal nodes a link is short; the Crankel's walk reads the flags of both ends of each hop.
  Flags<NodeType> nodeType;
  std::vector<ConnectedNode> connectedNodes;

  virtual bool IsRoom() const { return false; }

 private:
  BOOST_DESCRIBE_CLASS(Node, (), (nodeNumber, nodeType, connectedNodes), (), ())
};

}  // namespace crankels
