#pragma once

// An XPath 1.0 test that an element's class list holds `name` (a string literal): XPath 1.0
// has no class selector, so profiles write the test out with this.
#define XPATH_HAS_CLASS(name) "contains(concat(' ', normalize-space(@class), ' '), ' " name " ')"
