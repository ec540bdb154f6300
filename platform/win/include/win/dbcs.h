#pragma once
// GetSystemMetrics(SM_DBCSENABLED): nonzero when the locale's character set
// is a double-byte one, one of the East Asian multibyte code sets
// (Japanese, Chinese, Korean), taken from LC_ALL, else LC_CTYPE, else LANG
// (a locale without a code set, "ja_JP", has the one the C library gives
// it), read at each call. UTF-8 is none.
#define SM_DBCSENABLED 42
