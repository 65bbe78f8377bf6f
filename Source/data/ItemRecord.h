#pragma once
// One item of the game as the item table describes it, with its shop
// offers from the price table.
#include <array>
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelString.h"

struct SItemPrice {
  uint8_t VIP = 0;
  int32_t ACTION = 0;
  int32_t PAYMENT = 0;
  BrelString PRICE;  // the price as text, not parsed
};

struct SItemRecord {
  static constexpr int kPriceListCount = 30;  // list number = VIP * 2 + ACTION

  int32_t Index = 0;
  BrelString Name;
  BrelString Description;
  int32_t Type = 0;
  int32_t SubType = 0;
  int32_t Quality = 0;
  std::array<std::vector<SItemPrice>, kPriceListCount> Prices;
  BrelString Model;
  BrelString Icon;
  int32_t TextureOffset = 0;
  int32_t ReqLevel = 0;
  int32_t ReqSex = 0;
  int32_t ReqMap = 0;
  int32_t ReqEmblem = 0;
  int32_t ReqPR = 0;
  uint16_t Equip = 0;  // bit n: occupies avatar slot n (bits 0 to 11)
  int32_t Bonus = 0;
  bool Local = false;
  bool CanExchange = false;
  bool CanThrow = false;
  bool Newbie = false;
  int32_t Stack = 0;
  int32_t ParserValues[3] = {10, 100, 100};
  float Fury = 0.0f;
  int32_t HasBall = 0;
  int32_t ActionItem = 0;
  int32_t BuyLevel = 0;
};
