#pragma once
#include <boost/describe/class.hpp>
#include <vector>

namespace crankels {

// A storable grid of integers: cell (x, y) is arrayData[x + y * sizeX]. The house keeps its next-hop routes in one.
struct Serializable2DIntArray {
  std::vector<int> arrayData;
  int sizeX = 0;
  int sizeY = 0;

  Serializable2DIntArray() = default;
  Serializable2DIntArray(int x, int y) : arrayData(static_cast<std::size_t>(x) * y, 0), sizeX(x), sizeY(y) {}

  int& operator()(int x, int y) { return arrayData[static_cast<std::size_t>(x + y * sizeX)]; }
  int operator()(int x, int y) const { return arrayData[static_cast<std::size_t>(x + y * sizeX)]; }
  bool Holds(int x, int y) const {
    return x >= 0 && y >= 0 && x < sizeX && y < sizeY &&
           arrayData.size() == static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY);
  }
};
BOOST_DESCRIBE_STRUCT(Serializable2DIntArray, (), (arrayData, sizeX, sizeY))

}  // namespace crankels
