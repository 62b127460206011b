#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "game/data/serializable_2d_int_array.h"

namespace crankels {

class Node;
class Room;
class HouseCrankel;
class PhysicalHouse;

// The house the Crankels defend: the graph of its nodes and rooms, the next-hop table of shortest routes between
// any two nodes, and which Crankel holds which node. A scene may write the nodes, rooms and routes out; what it
// leaves out is derived when the house is created, by the same operations an editor would run: the nodes and
// rooms below the house in scene order, their numbers, and the routes.
//
// Node numbers index `nodes` and the occupancy; room ids index `rooms` and are the spawner's lanes. A number
// outside the house is ignored by every operation here.
class House : public Component {
  CRANKELS_COMPONENT(House)
 public:
  // The cost of a missing link in the distance table.
  static constexpr int noLink = 999999;

  std::vector<Handle<Node>> nodes;
  std::vector<Handle<Room>> rooms;
  std::vector<Handle<HouseCrankel>> occupiedNodes;
  // R(from, to): the node to step to next on a shortest route from `from` to `to`.
  Serializable2DIntArray R;
  Handle<PhysicalHouse> physicalHouse;

  // The next node on the way from one node to another.
  int FindNextNodePosition(int previousNode, int nextNode) const;
  bool IsRoomOccupied(int node) const;
  // Records the holder of a node; a previous holder is replaced without being told.
  void OccupyRoom(int node, HouseCrankel* crankel);
  void GiveBackRoom(int node);
  HouseCrankel* GetCrankelInRoom(int node) const;
  const std::vector<Handle<HouseCrankel>>& GetCrankelsInHouse() const { return occupiedNodes; }
  int nodeCount() const { return static_cast<int>(nodes.size()); }
  // The room with this node number, or none for a connector.
  Room* RoomAtNode(int node) const;

  // Collects the nodes and rooms below the house in scene order, then numbers them.
  void GetNodes();
  void SetIds();
  // Builds the distance table from the links and fills R from it.
  void CalculateRoutes();
  // Shortest route lengths over the links (1 between two Portal nodes, 2 otherwise), at from + to x N, with
  // noLink where no route leads. R is filled alongside.
  std::vector<int> FindAllPaths(int count, std::vector<int> distances);
  std::vector<int> LinkDistances() const;
  // The nodes from start to end along R, both included; just end when they are one.
  std::vector<int> FindShortestPath(int start, int end) const;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  bool Holds(int node) const { return node >= 0 && node < nodeCount(); }

  BOOST_DESCRIBE_CLASS(House, (), (nodes, rooms, R, physicalHouse), (), ())
};

}  // namespace crankels
