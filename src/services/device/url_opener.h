#pragma once

#include <string>
#include <vector>

namespace services {

// Opens an address outside the app: the store page, social pages, a mail composer, a
// radio station's page.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenURL(const std::string& url) = 0;
};

// Logs every address; when launching is switched on, hands http, https and mailto
// addresses to the desktop's opener (xdg-open) as one argument, never through a shell,
// and refuses every other scheme, since addresses can come from outside (a station's
// name is opened as an address).
class SystemUrlOpener final : public UrlOpener {
 public:
  explicit SystemUrlOpener(bool launch = false) : _launch(launch) {}
  void OpenURL(const std::string& url) override;
  static bool IsLaunchable(const std::string& url);

 private:
  bool _launch;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

}  // namespace services
