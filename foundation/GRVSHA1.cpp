#include "foundation/GRVSHA1.h"

#include "foundation/GRVBase64.h"

#include <openssl/evp.h>

CGRVSHA1::CGRVSHA1(const juce::String& text)
{
    // EVP_Digest is OpenSSL's one-shot digest that is not deprecated; with
    // EVP_sha1 it gives exactly what the old SHA1() did.
    unsigned int size = 0;
    if (EVP_Digest(text.toRawUTF8(), text.getNumBytesAsUTF8(), m_digest.data(), &size, EVP_sha1(), nullptr) != 1
        || size != kDigestSize)
    {
        m_digest.fill(0);
        m_errorMessage = "CGRVSHA1: the SHA-1 digest could not be computed.";
    }
}

juce::String CGRVSHA1::ToHexString(bool base64) const
{
    const juce::String hex = juce::String::toHexString(m_digest.data(), static_cast<int>(m_digest.size()), 0);
    return base64 ? CGRVBase64::EncodeString(hex) : hex;
}
