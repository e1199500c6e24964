// The jwwkit commands; each takes the arguments after its name and returns the
// exit code.
#pragma once

namespace jwwkit::cli {

// Shows what a drawing holds.
int RunInfo(int argc, char** argv, int first);
// Removes points and writes the result.
int RunStripPoints(int argc, char** argv, int first);
// Reads and writes again, in another version or text form.
int RunConvert(int argc, char** argv, int first);
// Draws a document as an SVG picture.
int RunRender(int argc, char** argv, int first);
// Writes a document as a DXF file.
int RunToDxf(int argc, char** argv, int first);
// Writes the built-in sample drawing.
int RunSample(int argc, char** argv, int first);

}  // namespace jwwkit::cli
