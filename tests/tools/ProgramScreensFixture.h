#pragma once
// The menu screens in the program's setting against the loopback test
// server: the GUI state with every screen, the shipped data tables and the
// game client; Until polls the network and the frame as the program does.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "Engine/scene/BrelScene.h"
#include "Platform/ByteOrder.h"
#include "Source/gui/GuiStateFixture.h"
#include "data/GameDataManager.h"
#include "net/client/GameClient.h"
#include "system/GameClientScreens.h"
#include "net/client/NetEventTask.h"
#include "tools/TestServerProcess.h"

class ProgramScreensTest : public GuiStateTest {
 protected:
  explicit ProgramScreensTest(const char* serverFolder) : server(serverFolder) {}
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(testserver::kServer)) << testserver::kServer << " is not built";
    GuiStateTest::SetUp();
    data = new CGameDataManager();  // the shipped tables
  }
  // The game client, once the test has set the account up.
  void StartClient() {
    InstallGameClientScreens();
    new CGameClient();
    g_pGameClient->SetAccountData(&data->m_Account, data, nullptr);
    g_pGameClient->m_bGameReady = 1;
    gui->m_bActive = true;
  }
  void TearDown() override {
    delete g_pGameClient;
    g_pGameClient = nullptr;
    delete data;
    g_pGameDataManager = nullptr;
    server.Stop();
    GuiStateTest::TearDown();
  }
  // Polls the network and runs the deferred item results, as the program's frame does.
  bool Until(const std::function<bool()>& done, int ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      g_pGameClient->SyncFrame();
      g_pGameClient->EventTask()->Run();
      gui->FrameStep();
      // The program's game step advances the menu scene (camera moves).
      gui->GetScene()->Update(1.0f / 60.0f, false, true);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  std::string Log() { return server.Log(); }
  // The account as its data arrives after the login: one character, in the
  // first of its three slots, played.
  SCharacterRecord& OneCharacterAccount(int32_t id) {
    data->m_Account.m_iCurCharacter = 0;
    data->m_Account.m_Record.SetCharacterId(0, id);
    data->m_Account.m_Record.SetCharacterId(1, -1);
    data->m_Account.m_Record.SetCharacterId(2, -1);
    SCharacterRecord& me = data->m_Account.m_aCharacters[0];
    yb::StoreLE<int32_t>(me.m_aData, id);
    return me;
  }

  testserver::ServerProcess server;
  CGameDataManager* data = nullptr;
};
