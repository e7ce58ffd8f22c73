// The error that the data services throw: bad files, bad names, bad JSON, bad gzip.
// The message says what was wrong and names the file or the place in the document.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
