// Texts a reader sees come from the translation trees. This rule flags words written straight
// into JSX: text between tags, a quoted string as a child, and the readable attributes. Units,
// numbers, punctuation and symbols may stay ("%", "ms", "px", "s", "—", "·", "/").

const LETTERS = /\p{L}/u;

// A text is allowed when, blanks aside, it is only symbols, digits and allowed units.
const unitPattern = (units) =>
  new RegExp(
    `^(?:[\\s\\p{N}\\p{P}\\p{S}]|${units.map((u) => u.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("|")})*$`,
    "u",
  );

const READABLE_ATTRIBUTES = new Set([
  "title",
  "alt",
  "placeholder",
  "aria-label",
  "aria-description",
]);

export default {
  meta: {
    type: "suggestion",
    docs: { description: "Readable texts in JSX come from the translation trees" },
    schema: [
      {
        type: "object",
        properties: { units: { type: "array", items: { type: "string" } } },
        additionalProperties: false,
      },
    ],
    messages: { literal: 'Literal text "{{text}}" in JSX: look it up with t(…) instead.' },
  },
  create(context) {
    const allowed = unitPattern(context.options[0]?.units ?? []);
    const check = (node, text) => {
      if (typeof text !== "string" || !LETTERS.test(text) || allowed.test(text)) return;
      context.report({ node, messageId: "literal", data: { text: text.trim().slice(0, 40) } });
    };
    const quoted = (node) => {
      if (node?.type === "Literal") return node.value;
      if (node?.type === "TemplateLiteral") return node.quasis.map((q) => q.value.cooked).join("");
      return undefined;
    };
    return {
      JSXText(node) {
        check(node, node.value);
      },
      JSXExpressionContainer(node) {
        if (node.parent?.type === "JSXElement" || node.parent?.type === "JSXFragment") {
          check(node, quoted(node.expression));
        }
      },
      JSXAttribute(node) {
        const name = node.name.type === "JSXIdentifier" ? node.name.name : "";
        if (!READABLE_ATTRIBUTES.has(name)) return;
        const value =
          node.value?.type === "JSXExpressionContainer"
            ? quoted(node.value.expression)
            : quoted(node.value);
        check(node, value);
      },
    };
  },
};
