#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Settings of the content build. Nothing in the running app reads them; they are kept
// with the app for the build tools.
enum class BuildAndLoadType : int32_t { Remote = 0, Local = 1 };

class AddressablesGroupsSettings {
 public:
  BuildAndLoadType _buildAndLoadType = BuildAndLoadType::Remote;
  int32_t retryCount = 30;

  BuildAndLoadType buildAndLoadType() const { return _buildAndLoadType; }
  void SetBuildAndLoadType(BuildAndLoadType type) { _buildAndLoadType = type; }

  // The app's built-in settings, made on first use.
  static std::shared_ptr<AddressablesGroupsSettings> Instance();

 private:
  static inline std::shared_ptr<AddressablesGroupsSettings> _instance;
};

// Where one content profile lives on the content-delivery service.
class AddressablesProfileType {
 public:
  std::string Name;
  std::string BucketID;
  std::string EnvID;
  std::string EnvName;
  std::string defaultBadge = "dev";
  std::string projectID = "7b3e91d0-5c2f-4a86-b4e7-9d0f3a18c265";

  void SetProfileRemoteLoadPath(const std::string& /*profileName*/,
                                const std::string& /*badgeName*/) {}
  void OnStart() {}
};

class AuthorProfiles {
 public:
  std::string CommiterName;
  AddressablesProfileType AndroidProfile;
  AddressablesProfileType iOSProfile;
};

class AddressablesAuthorProfileDictionary {
 public:
  AuthorProfiles devProfiles;
  AuthorProfiles releaseProfiles;
  std::vector<AuthorProfiles> authorProfiles;

  // The first author whose name matches, letter case aside.
  const AuthorProfiles* GetAuthorProfiles(const std::string& authorName) const;
  const AuthorProfiles& GetDevProfile() const { return devProfiles; }
  const AuthorProfiles& GetReleaseProfile() const { return releaseProfiles; }
};
