// The text form of a model: each model object has a line parser, and a node
// block ("node <kind> <name>" to "endnode") reads its own lines from the text
// stream on top of the stack, each line going to the reader of its node's
// kind. ReadTextModel drives the parsers over a whole file; the model cache
// calls it for every model resource whose first byte is not zero. Nothing in
// a text model runs as a console command.
//
// A file reads:
//   model <name>        the model, then its lines (radius, bmin, bmax, nodes)
//   anim <name>         an animation of the model, then its lines
//   endanim             (animlength, event, length, transtime, animroot,
//                        nodes)
//   endmodel
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "exobase/Vector.h"

class Model;
struct AabbTreeNode;
struct ModelAnimation;
struct ModelGeometry;
struct ModelNode;

// What a model read from text owns beyond its node records' fixed fields:
// every node (each destroyed by its kind with the lists it holds), the
// names of its name table, its animations and its box trees.
struct TextModelStore {
    std::vector<ModelNode*> nodes;
    std::deque<std::string> names;
    std::vector<std::unique_ptr<ModelAnimation>> animations;
    std::vector<std::unique_ptr<AabbTreeNode>> treeNodes;

    TextModelStore();
    ~TextModelStore();
    TextModelStore(const TextModelStore&) = delete;
    TextModelStore& operator=(const TextModelStore&) = delete;
};

// Node numbers are signed 16-bit: an owner of more nodes is refused.
inline constexpr std::uint32_t kMaxNodeNumber = 32767;
// Names kept in 32-byte fields hold at most this many characters; longer
// names are cut to it.
inline constexpr std::size_t kMaxModelNameLength = 31;

// The line parsers of the model objects; each gets one line (leading blanks
// are skipped) and reads a node block's lines from the top stream. 1 when
// the line was read, also when it matched nothing; 0 when a node block
// failed, with the reason in GetTextModelError.
int ParseModelLine(Model* model, const char* line);
int ParseGeometryLine(ModelGeometry* geometry, const char* line);
int ParseAnimationLine(ModelAnimation* animation, const char* line);

// One line of a node of any kind, through its kind's chain of line readers;
// true when a keyword of the chain matched. The node's owner, when it has
// one, serves its "parent" lines.
bool ReadNodeKindLine(ModelNode* node, const char* line);

// The latest failure of a node block: what was wrong and which node.
const std::string& GetTextModelError();

// Reads a text model from the stream on top of the stack until "endmodel" or
// its end. The model is complete but not cached; null, with a warning
// naming the source and the fault, for a text that does not hold together.
Model* ReadTextModel(const char* source);

// The three process-wide texture-index lists of sets 1 to 3 that the
// "texindices" lines fill, one entry a face; the mesh build takes them.
std::vector<Vector>& TextureIndexList(int set);
