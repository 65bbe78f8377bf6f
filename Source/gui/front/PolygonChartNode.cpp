#include "gui/front/PolygonChartNode.h"

#include "Engine/scene/Brel2DEntity.h"

namespace {
constexpr int kTriangleFan = 5;
// Anchored at the view's top-left corner: the screens translate the chart's
// centre to a GUI pixel (x right, y up from the top edge).
constexpr int kAlignTopLeft = 0;
}  // namespace

CPolygonChartNode::CPolygonChartNode(float* values, uint32_t size, const char* name, const char* texture,
                                     uint32_t axes) {
  SetValues(values, size, name, texture, axes);
  BuildEntity();
}

CPolygonChartNode::~CPolygonChartNode() = default;  // the entity goes with the node's children

void CPolygonChartNode::SetValues(float* values, uint32_t size, const char* name, const char* texture,
                                  uint32_t axes) {
  m_nAxes = axes < 3 ? 3 : axes;
  m_strName = name ? name : "";
  m_strTexture = texture ? texture : "";
  m_nSize = size;
  m_positions.assign(m_nAxes, BrelVec3());
  m_uv.assign(m_nAxes, BrelVec2());
  // An axis count that does not divide 360 leaves the last gap wider.
  const float step = static_cast<float>(360 / m_nAxes) * BrelMath::M_DEG2RAD;
  const float s = BrelMath::Sin(step), c = BrelMath::Cos(step);
  const float r = static_cast<float>(size);
  float x = 0.0f, y = 1.0f;
  for (uint32_t k = 0; k < m_nAxes; ++k) {
    float a = values ? values[k] : 0.0f;
    if (a > 1.0f) a = 1.0f;
    if (!(a >= 0.0f)) a = 0.0f;  // below 0, and not-a-number, count as 0
    if (values) values[k] = a;
    m_uv[k] = BrelVec2(0.5f + 0.5f * a * x, 0.5f + 0.5f * a * y);
    m_positions[k] = BrelVec3(r * 0.5f * a * x, r * 0.5f * a * y, 0.0f);
    const float nx = x * c + y * s;
    const float ny = y * c - x * s;
    x = nx;
    y = ny;
  }
}

void CPolygonChartNode::BuildEntity() {
  if (m_pEntity) {
    RemoveChild(m_pEntity);
    delete m_pEntity;
  }
  m_pEntity = new Brel2DEntity(m_strName);
  m_pEntity->SetTexture(m_strTexture);
  m_pEntity->SetPrimitiveType(kTriangleFan);
  m_pEntity->SetPrimitiveCount(static_cast<int>(m_nAxes) - 2);
  m_pEntity->SetPositions(m_positions);
  m_pEntity->SetTextureCoords(0, m_uv);
  m_pEntity->SetAlignment(kAlignTopLeft);
  m_pEntity->SetRenderLayer(GetRenderLayer());
  m_pEntity->SetColor(GetColor());
  AddChild(m_pEntity);
}

void CPolygonChartNode::SetLook(int layer, const BrelColor& colour) {
  SetRenderLayer(layer);
  SetColor(colour);
  if (m_pEntity) {
    m_pEntity->SetRenderLayer(layer);
    m_pEntity->SetColor(colour);
  }
}
