#pragma once
// The wardrobe's fix prices: a worn-out item's price list (pairs of price
// and days) scaled by a factor that grows with the item's attribute value
// and depends on the currency kind.
#include <cstdint>
#include <map>
#include <string>

// The factor of an attribute value (the sum of its bonus levels) for a
// currency kind 0 to 3: the row (1 + value) / 2, held to rows 0 to 3.
// False for a kind outside the table.
bool FixPriceFactor(int16_t attributeValue, int currencyKind, float& factor);
// Days to price from "price/days;price/days..." (separators "/", ";" and
// line feeds), each price times the factor truncated toward zero; a last
// price without its days is left out.
std::map<int32_t, int32_t> FixPriceMap(const std::string& priceText, float factor);
