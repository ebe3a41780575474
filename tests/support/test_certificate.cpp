// Builds the certificate with OpenSSL's library calls; nothing is written to disk.
#include "support/test_certificate.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Makes a self-signed certificate and its key with OpenSSL and returns both as PEM text. The
// fields and extensions are filled in first, the signature follows, and memory BIOs then collect
// the text.
String bio_text(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? String(data, static_cast<size_t>(n)) : String();
}

// The certificate is both issuer and subject in the context, as it signs itself. X509_add_ext
// stores a copy, so the extension is freed here. A value OpenSSL can't parse adds nothing.
void add_ext(X509* cert, int nid, const String& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

}  // namespace

TestCertificate TestCertificate::make(const String& common_name, const std::vector<String>& dns_names,
                                      const std::vector<String>& ip_addresses) {
    TestCertificate out;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Both free functions accept null, so one path covers either failure; the caller gets empty
    // strings.
    if (!key || !cert) {
        EVP_PKEY_free(key);
        X509_free(cert);
        return out;
    }
    // Versions count from zero: 2 is X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    add_ext(cert, NID_basic_constraints, "critical,CA:TRUE");
    add_ext(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    String alt;
    for (const String& d : dns_names) alt += (alt.empty() ? "" : ",") + ("DNS:" + d);
    for (const String& ip : ip_addresses) alt += (alt.empty() ? "" : ",") + ("IP:" + ip);
    if (!alt.empty()) add_ext(cert, NID_subject_alt_name, alt);
    // Comes after every field is set, because the signature covers them all.
    X509_sign(cert, key, EVP_sha256());

    BIO* cb = BIO_new(BIO_s_mem());
    BIO* kb = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(cb, cert);
    // No cipher is given, so the key is written unencrypted and loads without a passphrase.
    PEM_write_bio_PrivateKey(kb, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.cert_pem = bio_text(cb);
    out.key_pem = bio_text(kb);
    BIO_free(cb);
    BIO_free(kb);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}
