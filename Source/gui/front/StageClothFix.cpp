/*
 * Turns an item's attribute value and currency kind into a price factor, and applies such a factor
 * to a price text to give prices keyed by days.
 */
#include "gui/front/StageClothFix.h"

#include <cstdlib>
#include <vector>

bool FixPriceFactor(int16_t attributeValue, int currencyKind, float& factor) {
  static const float kTable[4][4] = {
      {1.0f, 1.0f, 0.5f, 0.0f}, {1.0f, 2.0f, 1.0f, 0.0f}, {1.0f, 6.0f, 3.0f, 0.0f}, {1.0f, 20.0f, 10.0f, 0.0f}};
  if (currencyKind < 0 || currencyKind > 3) return false;
  // Values beyond the table's rows (7 and more, or a negative sum) take its
  // nearest row rather than reading past it.
  int row = (1 + static_cast<int>(attributeValue)) / 2;
  if (row < 0) row = 0;
  if (row > 3) row = 3;
  // Value 4 gives row 2, so kind 1 takes 6.0 and kind 2 takes 3.0.
  factor = kTable[row][currencyKind];
  return true;
}

std::map<int32_t, int32_t> FixPriceMap(const std::string& priceText, float factor) {
  std::vector<std::string> tokens;
  std::string cur;
  for (char c : priceText) {
    if (c == '/' || c == ';' || c == '\n') {
      // Empty tokens are dropped, so a doubled or trailing separator cannot shift the pairing.
      if (!cur.empty()) tokens.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) tokens.push_back(cur);
  std::map<int32_t, int32_t> prices;
  for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
    const double scaled = static_cast<double>(std::atoi(tokens[i].c_str())) * static_cast<double>(factor);
    // With factor 2, "100/7;250/30" gives 7 to 200 and 30 to 500; a repeated day count keeps its
    // last price.
    prices[std::atoi(tokens[i + 1].c_str())] = static_cast<int32_t>(scaled);
  }
  return prices;
}
