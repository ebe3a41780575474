// A throw-away self-signed certificate and key, made in memory when a test needs TLS.
#pragma once

#include <vector>

#include "platform/core/variant.h"

struct TestCertificate {
    String cert_pem;
    String key_pem;

    // EC P-256, valid from an hour ago for a day, with the given names in its alt-names.
    static TestCertificate make(const String& common_name, const std::vector<String>& dns_names,
                                const std::vector<String>& ip_addresses);
};
