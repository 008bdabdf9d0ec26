#pragma once

#include <string>

namespace testing_support {

// A certificate authority and a server certificate it signed for the name "localhost"
// (and no address), made once per test process. Servers use the certificate and key;
// clients that should trust them are given the authority's file.
struct TestCertificates {
  std::string caPem;
  std::string caFile;  // caPem written to a temporary file, removed at exit
  std::string certPem;
  std::string keyPem;

  static const TestCertificates& Get();
};

}  // namespace testing_support
