/*
 * Builds a small certificate chain with OpenSSL the first time Get() is called: a self-signed
 * P-256 authority, then a localhost server certificate signed with the authority's key. Both
 * certificates and the server's key are kept as PEM text in one static holder, which also writes
 * the authority to a temporary file. A checked step that fails throws std::runtime_error out of
 * Get(); a static whose constructor threw stays uninitialized, so the next call starts over.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

struct Deleters {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(X509* x) const { X509_free(x); }
  void operator()(BIO* b) const { BIO_free(b); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleters>;
using CertPtr = std::unique_ptr<X509, Deleters>;
using BioPtr = std::unique_ptr<BIO, Deleters>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// The public key must already be set on cert, because the "hash" value is computed from it.
// X509_add_ext stores a copy, so ext is still owned and freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Leaves issuer, extensions and signature to the caller. The signature must come last, since it
// covers everything else.
CertPtr NewCert(EVP_PKEY* key, const char* commonName, long serial) {
  CertPtr cert(X509_new());
  Check(cert != nullptr, "certificate");
  // Versions are stored from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Backdated by an hour, so a slightly different clock does not find the certificate not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  return cert;
}

std::string Pem(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), cert);
  char* data = nullptr;
  // The bytes belong to the BIO, so they are copied before it is freed.
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size_t(n));
}

std::string Pem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size_t(n));
}

struct Holder {
  TestCertificates certs;
  Holder() {
    KeyPtr caKey = NewKey();
    CertPtr ca = NewCert(caKey.get(), "Baloot Test CA", 1);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "signing the authority");

    KeyPtr key = NewKey();
    CertPtr leaf = NewCert(key.get(), "localhost", 2);
    X509_set_issuer_name(leaf.get(), X509_get_subject_name(ca.get()));
    AddExtension(leaf.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(leaf.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(leaf.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(leaf.get(), ca.get(), NID_subject_alt_name, "DNS:localhost");
    Check(X509_sign(leaf.get(), caKey.get(), EVP_sha256()) > 0, "signing the server");

    certs.caPem = Pem(ca.get());
    certs.certPem = Pem(leaf.get());
    certs.keyPem = Pem(key.get());
    // The process id keeps test binaries running side by side from sharing a file.
    auto path = std::filesystem::temp_directory_path() /
                ("baloot-test-ca-" + std::to_string(::getpid()) + ".pem");
    // The temporary stream closes at the end of this statement, so the file is flushed before
    // caFile is handed out.
    std::ofstream(path) << certs.caPem;
    certs.caFile = path.string();
  }
  ~Holder() {
    // With an error_code, remove reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove(certs.caFile, ec);
  }
};

}  // namespace

const TestCertificates& TestCertificates::Get() {
  static Holder holder;
  return holder.certs;
}

}  // namespace testing_support
