// HostConfig.h: the desktop host's settings from host.conf and the environment.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// host.conf holds "key=value" lines; blank lines and lines whose first non-blank character is
// '#' are ignored, blanks around key and value are dropped, the first '=' splits (so values may
// hold '='), and a later line wins. Every key can be overridden by an environment variable
// named TARNWICK_ + the key in capitals with '.' as '_' (url.rate: TARNWICK_URL_RATE); a variable
// that is set but empty overrides too, to the empty value.
struct HostConfig {
  enum class Network { automatic, up, down };

  std::string account;  // "account": the device account's e-mail address; empty for none
  Network network = Network::automatic;  // "network": auto (an interface other than loopback
                                         // is up), up or down
  std::string moreGamesUrl;              // "url.moregames", page code 0; empty opens nothing
  std::string siteUrl;                   // "url.site", code 1
  std::string socialUrl;                 // "url.social", code 2 and the social button
  std::string studioUrl;                 // "url.studio", code 3
  std::string rateUrl;                   // "url.rate", code 7
  std::string feedbackMail;  // "mail.feedback", mail code 13: an address or a mailto: URL
};

// Parses host.conf text. Unknown keys, lines without '=' and bad network values are skipped,
// each with a message in `warnings` naming its line.
HostConfig parseHostConfig(std::string_view text, std::vector<std::string>& warnings);

// Applies the environment overrides to `config`; bad values give a message in `warnings`.
void applyHostEnvironment(HostConfig& config, std::vector<std::string>& warnings);

// The file (a missing file is an empty one) with the environment applied; warnings go to the
// platform log.
HostConfig loadHostConfig(const std::filesystem::path& file);

}  // namespace platform
