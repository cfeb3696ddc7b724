// InventorySync.h: the coin balance and the unlocked puzzles kept on the inventory server.
#pragma once

#include <string>

namespace platform {
class Host;
struct HttpResponse;
}  // namespace platform

namespace tarnwick {

class ResourceManager;

// The client side of the inventory server, working on the manager's inventory fields
// (jsonOutput, ...FromDB, serverError, userInDB), its puzzle records and the settings store.
// The object holds nothing but the manager reference: make one wherever it is needed, e.g.
// InventorySync(*ResourceManager::getInstance()).updateStateOnServer().
//
// Protocol: sendPost() POSTs jsonOutput to serverUrl() through platform::httpClient(); the
// answer comes back on the game thread to onSendPostCompleted. Until the first exchange has
// completed ("FirstConnectionToServer" true) every "ok" answer decides between restoring the
// local state from the server (the server holds a non-empty "extra") and uploading the local
// state; later answers only refresh the ...FromDB fields. Several requests may be in flight;
// answers are handled one at a time in arrival order, each against the current state.
//
// Game thread only.
class InventorySync {
 public:
  explicit InventorySync(ResourceManager& manager) : manager(manager) {}

  // The address requests go to: the base address + "/inapp", or "" when sync is off. The base
  // is the environment variable TARNWICK_INVENTORY_URL when it is set (an empty value turns
  // sync off), else the address the build was configured with.
  static std::string serverUrl();
  static bool isSyncEnabled() { return !serverUrl().empty(); }

  // Builds the request body into jsonOutput; "getInventory" also stores "Delay" = true. The
  // coins ("CoinsAtStart") and the unlocked-puzzles string go into "updateInventory" only; any
  // other method gives a body without "params".
  void createJSON(const std::string& methodName, const std::string& deviceID,
                  const std::string& deviceType, const std::string& userID);
  // POSTs jsonOutput, adding no headers. Nothing is sent when sync is off. Without an installed
  // HTTP client the request counts as a failed transfer at once (serverError = true).
  void sendPost();
  // Uploads the stored identity's state. Callers do this only when "isIDsSetted" is true and
  // "FirstConnectionToServer" is false.
  void updateStateOnServer();
  // updateStateOnServer() when that precondition holds, else nothing: what the game calls after
  // every change that matters (an early unlock, a reset, a first star, a solved puzzle).
  void updateStateOnServerIfConnected();
  // The answer handler; null stands for no answer at all.
  void onSendPostCompleted(const platform::HttpResponse* response);

  // For every record in day order: the day if opened or solved, then "a" (first star), "b"
  // (was solved), "c" (fully solved), then "," if opened or solved. E.g. "1ab,2,".
  std::string unlockedPuzzlesStr() const;
  // Opens the days named in `text` (1..200; other numbers, however long, are ignored), sets the
  // history flags of the letters on the day before them, then grants the solving achievements
  // the flags have earned. Letters before any day and digits at the very end are ignored; so is
  // everything after the 200th day number (see parseUnlockedPuzzles). One transaction.
  void unlockedPuzzlesRev(const std::string& text);

  bool isServerError() const;
  // Stores "isUserInDB" = true when the last first-connection answer showed stored data, then
  // returns the stored value.
  bool isUserInDB();
  const std::string& getExtraFromDB() const;
  const std::string& getCoinsFromDB() const;
  const std::string& getUserIDFromDB() const;
  const std::string& getDeviceIDFromDB() const;
  const std::string& getDeviceTypeFromDB() const;
  // The leading decimal number of `text` (after blanks and an optional sign), clamped to the
  // int range; 0 when the text does not start with a number.
  static int getIntFromCoinsFromDB(const std::string& text);

  // The first connection, run when the host reports the chosen account ("email_setted") and
  // when the player asks for the coin balance. Returns the translation key of the message to
  // show in the connection pop-up, or "" for none: "STRING_IC_FAILD" (no connection),
  // "STRING_ACCOUNT_FAILD" (no account chosen), "STRING_SERVER_FAILD" (the last exchange
  // failed). The answer to a query sent here arrives later.
  std::string runFirstConnection(platform::Host& host);
  // The player's request for the coin balance: without a stored identity it asks the host for
  // the account choice (which reports back through "email_setted") and returns ""; otherwise it
  // runs the first connection. Returns a message key as above.
  std::string requestCoinBalance(platform::Host& host);

  // Drops the answers of every request sent so far (they arrive and are ignored). Call it
  // before the manager is destroyed while requests may be in flight.
  static void cancelPending();

 private:
  ResourceManager& manager;
};

}  // namespace tarnwick
