/*
 * Keeps the house's graph and answers which node to step to next and who holds a node. Creation
 * fills in what the scene did not write, in the order nodes, numbers, routes, because
 * LinkDistances places its entries by node number. Lookups read the finished table R and the
 * occupancy list, so a link changed later counts only after CalculateRoutes has run again.
 */
#include "game/battle/house/house.h"

#include "game/battle/house/house_crankel.h"
#include "game/battle/house/node.h"
#include "game/battle/house/room.h"

namespace crankels {

void House::OnCreate() {
  if (nodes.empty()) GetNodes();
  SetIds();
  // A written table is kept only when it is N x N with all its cells, so 4 nodes need 16;
  // otherwise the routes are calculated.
  const bool written = R.sizeX == nodeCount() && R.sizeY == nodeCount() &&
                       R.arrayData.size() == static_cast<std::size_t>(nodeCount()) * nodeCount();
  if (!written) CalculateRoutes();
}

// One empty cell per node; a holder recorded before the first frame keeps its cell.
void House::OnFirstFrame() { occupiedNodes.resize(nodes.size()); }

int House::FindNextNodePosition(int previousNode, int nextNode) const {
  // A pair outside the table is answered with the goal itself, as if it were one hop away.
  if (!R.Holds(previousNode, nextNode)) return nextNode;
  return R(previousNode, nextNode);
}

bool House::IsRoomOccupied(int node) const { return GetCrankelInRoom(node) != nullptr; }

void House::OccupyRoom(int node, HouseCrankel* crankel) {
  if (!Holds(node)) return;
  // A Crankel can take its node before OnFirstFrame has sized the list, so the list grows here
  // first.
  if (occupiedNodes.size() < nodes.size()) occupiedNodes.resize(nodes.size());
  occupiedNodes[static_cast<std::size_t>(node)] = crankel;
}

void House::GiveBackRoom(int node) {
  if (Holds(node) && static_cast<std::size_t>(node) < occupiedNodes.size())
    occupiedNodes[static_cast<std::size_t>(node)] = nullptr;
}

HouseCrankel* House::GetCrankelInRoom(int node) const {
  if (node < 0 || static_cast<std::size_t>(node) >= occupiedNodes.size()) return nullptr;
  return occupiedNodes[static_cast<std::size_t>(node)].get();
}

Room* House::RoomAtNode(int node) const {
  if (!Holds(node)) return nullptr;
  Node* at = nodes[static_cast<std::size_t>(node)].get();
  return at && at->IsRoom() ? static_cast<Room*>(at) : nullptr;
}

void House::GetNodes() {
  std::vector<Node*> found;
  object().GetComponentsInChildren(found, true);
  nodes.clear();
  rooms.clear();
  for (Node* node : found) {
    nodes.emplace_back(node);
    if (node->IsRoom()) rooms.emplace_back(static_cast<Room*>(node));
  }
  SetIds();
}

void House::SetIds() {
  // Empty handles use up an index too, so a missing node leaves a gap instead of shifting the
  // numbers after it.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (Node* node = nodes[i].get()) node->nodeNumber = static_cast<int>(i);
  for (std::size_t i = 0; i < rooms.size(); ++i)
    if (Room* room = rooms[i].get()) {
      room->roomId = static_cast<int>(i);
      room->parentHouse = Handle<House>(this);
    }
}

std::vector<int> House::LinkDistances() const {
  const int count = nodeCount();
  std::vector<int> distances(static_cast<std::size_t>(count) * count, noLink);
  for (int i = 0; i < count; ++i) distances[static_cast<std::size_t>(i + i * count)] = 0;
  for (const auto& handle : nodes) {
    const Node* node = handle.get();
    if (!node) continue;
    for (const auto& link : node->connectedNodes) {
      const Node* out = link.outNode.get();
      // A link to nothing or to a node numbered outside the house is dropped, as its index could
      // land in a wrong cell or past the table.
      if (!out || !Holds(out->nodeNumber) || !Holds(node->nodeNumber)) continue;
      const bool shortLink = node->nodeType.Has(Node::NodeType::Portal) && out->nodeType.Has(Node::NodeType::Portal);
      distances[static_cast<std::size_t>(node->nodeNumber * count + out->nodeNumber)] = shortLink ? 1 : 2;
    }
  }
  return distances;
}

void House::CalculateRoutes() { FindAllPaths(nodeCount(), LinkDistances()); }

// Floyd-Warshall with the intermediate node outermost; a route only replaces another when strictly shorter, so
// of equal routes the one found first stays. The distance table is indexed [from][to] as from x N + to.
std::vector<int> House::FindAllPaths(int count, std::vector<int> distances) {
  R = Serializable2DIntArray(count, count);
  // Each route starts as a direct step to its goal. Unreachable pairs stay that way, since noLink
  // plus a further cost is never below noLink.
  for (int from = 0; from < count; ++from)
    for (int to = 0; to < count; ++to) R(from, to) = to;
  auto d = [&](int from, int to) -> int& { return distances[static_cast<std::size_t>(from * count + to)]; };
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      for (int k = 0; k < count; ++k)
        if (d(k, i) + d(i, j) < d(k, j)) {
          // With links 0 to 1 of cost 2 and 1 to 2 of cost 1, d(0, 2) drops from noLink to 3 and
          // R(0, 2) becomes R(0, 1), which is 1.
          d(k, j) = d(k, i) + d(i, j);
          R(k, j) = R(k, i);
        }
  return distances;
}

std::vector<int> House::FindShortestPath(int start, int end) const {
  std::vector<int> path;
  if (start == end) return {end};
  path.push_back(start);
  // A well-formed table reaches the end within one hop per node; a damaged one must not loop for ever.
  for (int at = start, hops = 0; at != end && hops <= nodeCount(); ++hops) {
    at = FindNextNodePosition(at, end);
    path.push_back(at);
  }
  return path;
}

}  // namespace crankels
