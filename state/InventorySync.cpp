// InventorySync.cpp: request building, the answer handler, the unlocked-puzzles string and the
// first connection.
#include "state/InventorySync.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/BackgroundWork.h"
#include "platform/Host.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Puzzle.h"
#include "state/InventoryCodec.h"
#include "state/ResourceManager.h"

#ifndef TARNWICK_INVENTORY_URL_DEFAULT
#define TARNWICK_INVENTORY_URL_DEFAULT ""
#endif

namespace tarnwick {
namespace {

// The HTTP client already fails longer answers; this keeps the handler safe when answers
// come from elsewhere (tests, another client).
constexpr size_t kMaxAnswerBytes = 1 << 20;

// Requests sent while a token is current deliver their answers; cancelPending() replaces it.
std::shared_ptr<int>& pendingToken() {
  static std::shared_ptr<int> token = std::make_shared<int>(0);
  return token;
}

void grant(const keys::BoolKey& achievement, bool earned) {
  if (earned && !achievement.get()) achievement.set(true);
}

}  // namespace

std::string InventorySync::serverUrl() {
  const char* fromEnvironment = std::getenv("TARNWICK_INVENTORY_URL");
  std::string base = fromEnvironment ? fromEnvironment : TARNWICK_INVENTORY_URL_DEFAULT;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base.empty() ? std::string() : base + "/inapp";
}

void InventorySync::createJSON(const std::string& methodName, const std::string& deviceID,
                               const std::string& deviceType, const std::string& userID) {
  InventoryRequest request{methodName, deviceID, deviceType, userID, {}, {}};
  if (methodName == "updateInventory") {
    request.coins = std::to_string(keys::CoinsAtStart.get());
    request.extra = unlockedPuzzlesStr();
  }
  manager.jsonOutput = encodeInventoryRequest(request);
  if (methodName == "getInventory") keys::Delay.set(true);
}

void InventorySync::sendPost() {
  std::string url = serverUrl();
  if (url.empty()) return;
  platform::HttpClient* client = platform::httpClient();
  if (client == nullptr) {
    platform::logLine("inventory: no HTTP client installed");
    onSendPostCompleted(nullptr);
    return;
  }
  ResourceManager* target = &manager;
  std::weak_ptr<int> token = pendingToken();
  platform::beginBackgroundWork();  // ended when the answer is back on the game thread
  client->post({url, manager.jsonOutput, {}},
               [target, token](const platform::HttpResponse& response) {
                 platform::endBackgroundWork();
                 if (token.expired()) return;
                 InventorySync(*target).onSendPostCompleted(&response);
               });
}

void InventorySync::updateStateOnServer() {
  createJSON("updateInventory", keys::DeviceID.get(), keys::DeviceType.get(), keys::UserID.get());
  sendPost();
}

void InventorySync::updateStateOnServerIfConnected() {
  if (keys::IsIDsSetted.get() && !keys::FirstConnectionToServer.get()) updateStateOnServer();
}

void InventorySync::onSendPostCompleted(const platform::HttpResponse* response) {
  // Step 1: no answer, or a failed transfer (a non-2xx status or an over-long body included).
  if (response == nullptr || !response->succeeded || response->body.size() > kMaxAnswerBytes) {
    if (response) platform::logLine("inventory: transfer failed: " + response->error);
    manager.serverError = true;
    return;
  }

  // Step 2: the body must be a JSON object.
  InventoryAnswer answer =
      decodeInventoryAnswer(std::string_view(response->body.data(), response->body.size()));
  if (!answer.isObject) {
    platform::logLine("inventory: the answer is not a JSON object");
    manager.serverError = true;
    return;
  }

  // Step 3: only an "ok" answer carries data. Anything else must not reach the restore-or-
  // upload decision below: read as "the server holds nothing", it would upload the local state
  // over the one the server keeps.
  if (answer.status != "ok") {
    if (answer.status == "error") manager.serverError = true;
    return;
  }
  if (answer.hasResult) {
    if (answer.extra) manager.extraFromDB = *answer.extra;
    if (answer.coins) manager.coinsFromDB = *answer.coins;
    if (answer.deviceID) manager.deviceIDFromDB = *answer.deviceID;
    if (answer.userID) manager.userIDFromDB = *answer.userID;
    if (answer.deviceType) manager.deviceTypeFromDB = *answer.deviceType;
  }
  manager.serverError = false;

  // Step 4: the local device type wins.
  manager.deviceTypeFromDB = keys::DeviceType.get();
  if (manager.coinsFromDB.empty()) manager.coinsFromDB.push_back('0');

  // Step 5: the first exchange restores or uploads; later answers stop here.
  if (!keys::FirstConnectionToServer.get()) return;
  manager.userInDB = !manager.extraFromDB.empty();
  // The restore (coins, days, flags, achievements) and the end of the first connection are
  // stored together or not at all.
  platform::SettingsTransaction transaction;
  if (isUserInDB()) {
    keys::CoinsAtStart.set(getIntFromCoinsFromDB(manager.coinsFromDB));
    unlockedPuzzlesRev(manager.extraFromDB);
  } else {
    // An answer that does not name the user would file the upload under "".
    std::string userID = manager.userIDFromDB.empty() ? keys::UserID.get() : manager.userIDFromDB;
    createJSON("updateInventory", manager.deviceIDFromDB, manager.deviceTypeFromDB, userID);
    sendPost();
  }
  if (!manager.serverError) keys::FirstConnectionToServer.set(false);
  manager.serverError = false;
}

std::string InventorySync::unlockedPuzzlesStr() const {
  std::string text;
  for (const Puzzle* puzzle : manager.getPuzzles()) {
    if (puzzle == nullptr) continue;
    bool listed = puzzle->isOpened() || puzzle->isSolved();
    if (listed) text += std::to_string(puzzle->getDay());
    if (puzzle->isFirstStar()) text += 'a';
    if (puzzle->isWasSolved()) text += 'b';
    if (puzzle->isWasFullySolved()) text += 'c';
    if (listed) text += ',';
  }
  return text;
}

void InventorySync::unlockedPuzzlesRev(const std::string& text) {
  static_assert(kUnlockedDays == Puzzle::kDays);
  // Step 1, all in one transaction with the achievements below: a restore is stored whole.
  platform::SettingsTransaction transaction;
  const auto days = parseUnlockedPuzzles(text);
  for (int day = 1; day <= Puzzle::kDays; ++day) {
    const UnlockedDay& flags = days[static_cast<std::size_t>(day)];
    Puzzle* puzzle = flags.named ? manager.getPuzzle(day) : nullptr;
    if (puzzle == nullptr) continue;
    puzzle->setOpened();
    if (flags.firstStar) puzzle->setFirstStar(true);
    if (flags.wasSolved) puzzle->setWasSolved(true);
    if (flags.fullySolved) puzzle->setWasFullySolved(true);
  }

  // Steps 2 and 3.
  int solved = 0;
  int starsAndFlags = 0;
  bool anyFullySolved = false;
  for (const Puzzle* puzzle : manager.getPuzzles()) {
    if (puzzle == nullptr) continue;
    solved += puzzle->isWasSolved();
    starsAndFlags += puzzle->isFirstStar() + puzzle->isWasFullySolved();
    anyFullySolved = anyFullySolved || puzzle->isWasFullySolved();
  }
  starsAndFlags += solved;
  grant(keys::AchieveFLFS, anyFullySolved);
  grant(keys::Achieve100ST, starsAndFlags > 99);
  grant(keys::AchieveFLS, solved > 0);
  grant(keys::Achieve5PS, solved > 4);
  grant(keys::Achieve10PS, solved > 9);
  grant(keys::Achieve50PS, solved > 49);
  grant(keys::Achieve100PS, solved > 99);
  grant(keys::Achieve200PS, solved > 199);
}

bool InventorySync::isServerError() const {
  return manager.serverError;
}

bool InventorySync::isUserInDB() {
  if (manager.userInDB) keys::IsUserInDB.set(true);
  return keys::IsUserInDB.get();
}

const std::string& InventorySync::getExtraFromDB() const {
  return manager.extraFromDB;
}
const std::string& InventorySync::getCoinsFromDB() const {
  return manager.coinsFromDB;
}
const std::string& InventorySync::getUserIDFromDB() const {
  return manager.userIDFromDB;
}
const std::string& InventorySync::getDeviceIDFromDB() const {
  return manager.deviceIDFromDB;
}
const std::string& InventorySync::getDeviceTypeFromDB() const {
  return manager.deviceTypeFromDB;
}

int InventorySync::getIntFromCoinsFromDB(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(std::max(value, static_cast<long long>(INT_MIN)));
}

std::string InventorySync::runFirstConnection(platform::Host& host) {
  // Without a connection nothing is asked, not even the account.
  if (host.getInternetConnection() != 1) return "STRING_IC_FAILD";

  // The first exchange needs an identity: the host's account, asked once; "NULL" means the
  // player declined, an empty answer that none was chosen yet.
  bool accountFailed = false;
  if (keys::FirstConnectionToServer.get()) {
    if (!keys::IsIDsSetted.get()) {
      std::string email = host.getAccountEmailAfterSetEmailResult();
      if (email == "NULL") {
        accountFailed = true;
      } else if (email.empty()) {
        keys::IsIDsSetted.set(false);
      } else {
        keys::IsIDsSetted.set(true);
        keys::UserID.set(email);
        keys::DeviceID.set("");
        keys::DeviceType.set("GOOGLE");
      }
    }
    if (keys::IsIDsSetted.get()) {
      createJSON("getInventory", keys::DeviceID.get(), keys::DeviceType.get(), keys::UserID.get());
      sendPost();
    }
  }

  // The message for the pop-up: the account first, then what the last exchange left behind
  // (the answer to the query just sent arrives later).
  if (accountFailed) return "STRING_ACCOUNT_FAILD";
  if (isServerError()) return "STRING_SERVER_FAILD";
  return {};
}

std::string InventorySync::requestCoinBalance(platform::Host& host) {
  if (host.getInternetConnection() != 1) return "STRING_IC_FAILD";
  if (!keys::IsIDsSetted.get()) {
    host.getAccountEmail(platform::hostcode::chooseAccount);
    return {};
  }
  return runFirstConnection(host);
}

void InventorySync::cancelPending() {
  pendingToken() = std::make_shared<int>(0);
}

}  // namespace tarnwick
