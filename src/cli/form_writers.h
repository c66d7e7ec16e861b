#pragma once

#include "cli/output_formats.h"

// Each form's writer, one file a form; makeRowWriter chooses among them.
namespace shareseek::cli {

std::unique_ptr<RowWriter> makeTextWriter(ByteSink sink, bool toTerminal, bool withStatus);
std::unique_ptr<RowWriter> makeTsvWriter(ByteSink sink, bool toTerminal, bool withStatus);
std::unique_ptr<RowWriter> makeCsvWriter(ByteSink sink, bool toTerminal, bool withStatus);
std::unique_ptr<RowWriter> makeJsonWriter(const Text& keyword, ByteSink sink, bool withStatus);
std::unique_ptr<RowWriter> makeNdjsonWriter(ByteSink sink, bool withStatus);

} // namespace shareseek::cli
