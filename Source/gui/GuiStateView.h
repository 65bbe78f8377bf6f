#pragma once
// The network handlers' view of the GUI state: whether it runs, which of
// its screens are open, its wait bits, the message box and the attribute
// pop-up, all over the one CGUISystem (nothing happens while there is
// none). Screens that are not built yet have no event view (null), so the
// handlers skip them; the club screen's view keeps the list of all clubs,
// which emblems and club names are looked up in, and says in the log which
// of its other results it cannot show yet.
#include "net/client/ScreenInterfaces.h"
#include "net/client/ScreenInterfacesCommunity.h"

class CGuiStateView : public IGuiStateView {
 public:
  bool IsActive() const override;
  bool IsStageOpen(int slot) const override;
  int CurrentStage() const override;
  void ClearWaitBits(int bits) override;
  void ShowMessageW(int stringId) override;
  void ShowAttributeMessage(uint32_t itemId, int valueCount, int first, int second) override;

  IStageCharacterEvents* Character() override { return nullptr; }
  IStageCommonShopEvents* CommonShop() override { return nullptr; }
  IStageItemStoreEvents* ItemStore() override { return nullptr; }
  IStageActionCoachEvents* ActionCoach() override { return nullptr; }
  IStageBackpackEvents* Backpack() override { return nullptr; }
  IStageRoomEvents* Room() override { return nullptr; }
  IStageClothEvents* Cloth() override { return nullptr; }
  IStageMenuEvents* Menu() override { return nullptr; }
  IStageMailboxEvents* Mailbox() override { return nullptr; }
  IStageFriendListEvents* FriendList() override { return nullptr; }
  IStagePlayerListEvents* PlayerList() override { return nullptr; }
  IStageClubEvents* Club() override;
};

// The one view the game client's handlers use.
CGuiStateView& GuiStateView();
