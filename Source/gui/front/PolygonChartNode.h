#pragma once
// A radar chart: a filled, textured polygon whose corners sit on equally
// spaced axes from the node's origin, each at a distance proportional to
// its value (0 to 1; a value of 1 reaches half the size). Axis 0 points
// along +y, the following ones turn towards +x. The quest and status
// screens lay two over each other.
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelVec2.h"
#include "Engine/scene/BrelVec3.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelString.h"

class Brel2DEntity;

class CPolygonChartNode : public BrelNode {
 public:
  // The values are clamped to 0..1 in place.
  CPolygonChartNode(float* values, uint32_t size, const char* name, const char* texture, uint32_t axes);
  ~CPolygonChartNode() override;

  // Fewer than three axes count as three; the values array holds one value
  // per axis and is clamped in place. Call BuildEntity after it.
  void SetValues(float* values, uint32_t size, const char* name, const char* texture, uint32_t axes);
  // Replaces the drawn polygon (axes - 2 triangles of a fan) by one of the
  // current corners; it takes the node's render layer and colour.
  void BuildEntity();

  // The render layer and colour of the node and its polygon.
  void SetLook(int layer, const BrelColor& colour);

  uint32_t AxisCount() const { return m_nAxes; }
  const std::vector<BrelVec3>& Positions() const { return m_positions; }
  const std::vector<BrelVec2>& TextureCoords() const { return m_uv; }
  Brel2DEntity* Entity() const { return m_pEntity; }

 private:
  uint32_t m_nAxes = 3;
  uint32_t m_nSize = 0;
  BrelString m_strName;
  BrelString m_strTexture;
  std::vector<BrelVec3> m_positions;
  std::vector<BrelVec2> m_uv;
  Brel2DEntity* m_pEntity = nullptr;
};
