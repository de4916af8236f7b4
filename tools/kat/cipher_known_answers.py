#!/usr/bin/env python3
"""Known answers for lumora's StringCipher, computed without our own code.

Each CAST-128 block operation is delegated to the openssl command line tool
(CAST5 lives in OpenSSL 3's legacy provider); the key derivation, the 8-bit
cipher feedback loop and Base64 are done here. The printed texts are pinned in
tests/common/core/tst_stringcipher.cpp.

Usage: python3 tools/kat/cipher_known_answers.py
"""

import base64
import hashlib
import subprocess

SETTINGS_KEY = "wepr5284"
PASSWORD_KEY = "61537294"


def cast128_encrypt_block(key: bytes, block: bytes) -> bytes:
    out = subprocess.run(
        ["openssl", "enc", "-cast5-ecb", "-provider", "legacy", "-provider", "default",
         "-K", key.hex(), "-nopad"],
        input=block, capture_output=True, check=True).stdout
    assert len(out) == 8, out
    return out


def encipher(data: bytes, key_string: str) -> bytes:
    key = hashlib.sha1(key_string.encode("ascii")).digest()[:16]
    register = cast128_encrypt_block(key, bytes(8))
    out = bytearray()
    for b in data:
        c = b ^ cast128_encrypt_block(key, register)[0]
        out.append(c)
        register = register[1:] + bytes([c])
    return bytes(out)


def settings_value(text: str) -> str:
    return base64.b64encode(encipher(text.encode("utf-16-le"), SETTINGS_KEY)).decode("ascii")


def password_bytes(text: str) -> bytes:
    # GB18030, but "€" as code page 936 wrote it (0x80).
    return b"".join(b"\x80" if ch == "\u20ac" else ch.encode("gb18030") for ch in text)


def password(text: str) -> str:
    return base64.b64encode(encipher(password_bytes(text), PASSWORD_KEY)).decode("ascii")


def old_password(text: str) -> str:
    """As passwords were stored on machines whose code page is 936 (GBK with "€" as 0x80)."""
    data = b"".join(b"\x80" if ch == "\u20ac" else ch.encode("gbk") for ch in text)
    return base64.b64encode(encipher(data, PASSWORD_KEY)).decode("ascii")


def main() -> None:
    # RFC 2144 B.1, to show the block operation is the standard one.
    assert cast128_encrypt_block(bytes.fromhex("0123456712345678234567893456789A"),
                                 bytes.fromhex("0123456789ABCDEF")).hex() == "238b4fe5847e44b2"
    for text in ["21888", "1"]:
        print(f'settings value {text!r}: "{settings_value(text)}"')
    for text in ["管理员947", "947", "?", "\U00020000", "a\U0001F600b"]:
        print(f'password {text!r}: "{password(text)}"')
    for text in ["管理员947", "€5", "￥100"]:
        print(f'old password {text!r}: "{old_password(text)}"')


if __name__ == "__main__":
    main()
